/*
 * Answers account requests in the style of the Identity Toolkit API: sign-up, sign-in, mailed
 * codes, profile changes, deletion, lookup and token refresh. A request comes in as JSON, or as
 * plain strings for a refresh, and leaves as an Outcome with an error text or a reply body. The
 * caller proves who it is with a password, an id token, a refresh token or a mailed code, and the
 * account store holds the users, sessions and codes behind them. Changing a password or an address
 * also passes through revokeTokens, which edits the caller's copy of the user, so updateUser has
 * to follow it.
 */
#include "backend/AccountService.h"

#include "backend/AccountInput.h"

#include <sodium.h>

namespace relmap::backend {

namespace {

using json = nlohmann::json;
using Outcome = AccountService::Outcome;

constexpr const char *Busy = "TOO_MANY_ATTEMPTS_TRY_LATER : The server is busy. Please try again later.";

constexpr const char *RedactedHash = "UkVEQUNURUQ="; // what the hosted service shows instead of a hash

// Draws 28 characters from 62 symbols, about 166 random bits, so a clash is not looked for.
// randombytes_uniform(62) gives 0 to 61 evenly, which also keeps the index off the terminating
// zero of the alphabet; a changed alphabet needs a changed bound.
std::string newUid()
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string uid(28, 'A');
    for (char &c : uid)
        c = alphabet[randombytes_uniform(62)];
    return uid;
}

} // namespace

// Sign-ups are counted per client and mails per receiving address, each with its own limit but
// over the same window length.
AccountService::AccountService(const BackendOptions &options, AccountStore &accounts, IdTokens &tokens,
                               PasswordHasher &hasher, Mailer &mailer)
    : m_options(options), m_accounts(accounts), m_tokens(tokens), m_hasher(hasher), m_mailer(mailer),
      m_emailPrivacy(options.emailPrivacy), m_throttle(options),
      m_signUps(options, options.signUpsPerAddress, options.limitWindowMs),
      m_mails(options, options.mailsPerAddress, options.limitWindowMs)
{
}

// authTime is the moment of the sign-in in seconds, not the time of this call. The tokens are made
// from the user as passed, so after revokeTokens that has to be the changed copy.
json AccountService::tokenFields(const AccountStore::User &user, std::int64_t authTime)
{
    return {{"idToken", m_tokens.idToken(user, authTime)},
            {"refreshToken", m_tokens.refreshToken(user, authTime)},
            {"expiresIn", std::to_string(IdTokens::LifetimeSeconds)}};
}

// Units and types differ on purpose of the reply format: validSince is in seconds, the other times
// in milliseconds, and all but passwordUpdatedAt go out as decimal strings. A user created at
// 1700000000000 has createdAt "1700000000000" and validSince "1700000000". The stored hash is not
// sent.
json AccountService::userInfo(const AccountStore::User &user) const
{
    json info = {{"localId", user.uid},
                 {"email", user.email},
                 {"emailVerified", user.emailVerified},
                 {"passwordHash", RedactedHash},
                 {"passwordUpdatedAt", user.passwordUpdatedAt},
                 {"validSince", std::to_string(user.validSince)},
                 {"createdAt", std::to_string(user.createdAt)},
                 {"lastLoginAt", std::to_string(user.lastLoginAt)},
                 {"disabled", user.disabled}};
    json provider = {{"providerId", "password"},
                     {"email", user.email},
                     {"federatedId", user.email},
                     {"rawId", user.email}};
    // A name that is not set is left out of both objects rather than sent empty.
    if (user.displayName) {
        info["displayName"] = *user.displayName;
        provider["displayName"] = *user.displayName;
    }
    info["providerUserInfo"] = json::array({provider});
    return info;
}

// The epoch and validSince change just in the caller's copy, while the sessions and codes change
// in the store at once. Call this before updateUser, or the new epoch is not saved, and before
// tokenFields, or the new tokens carry the old one.
void AccountService::revokeTokens(AccountStore::User &user)
{
    ++user.tokenEpoch;
    user.validSince = m_options.nowMs() / 1000;
    m_accounts.revokeSessions(user.uid);
    // A reset code mailed earlier must not undo the change it came before.
    m_accounts.removeCodesOf(user.uid);
}

Outcome AccountService::signUp(const json &request, const std::string &client)
{
    const std::string email = AccountInput::email(AccountInput::text(request, "email"));
    const std::string password = AccountInput::text(request, "password");
    if (email.empty() && password.empty())
        return Outcome::fail("ADMIN_ONLY_OPERATION"); // no anonymous accounts
    if (email.empty())
        return Outcome::fail("MISSING_EMAIL");
    if (!AccountInput::isValidEmail(email))
        return Outcome::fail("INVALID_EMAIL");
    if (password.empty())
        return Outcome::fail("MISSING_PASSWORD");
    if (const std::string problem = AccountInput::passwordProblem(password); !problem.empty())
        return Outcome::fail(problem);
    // Taken after the input checks, so a malformed request does not use up the client's allowance,
    // but before the lookup, so trying addresses that already exist does.
    if (!m_signUps.take(client))
        return Outcome::fail(
            "TOO_MANY_ATTEMPTS_TRY_LATER : Too many sign-ups from this address. Please try again later.");
    if (m_accounts.userByEmail(email))
        return Outcome::fail("EMAIL_EXISTS");
    // Asked before hashing, the costly step, so that a loaded server refuses early.
    if (m_hasher.isBusy())
        return Outcome::fail(Busy);

    AccountStore::User user;
    user.uid = newUid();
    user.email = email;
    user.passwordHash = m_hasher.hash(password);
    // A displayName of another type is ignored here, whereas update refuses it.
    if (request.contains("displayName") && request["displayName"].is_string())
        user.displayName = request["displayName"].get<std::string>();
    // The clock is in milliseconds and validSince in seconds: 1700000000999 is stored as
    // 1700000000.
    const std::int64_t now = m_options.nowMs();
    user.validSince = now / 1000;
    user.createdAt = user.lastLoginAt = user.passwordUpdatedAt = now;
    if (!m_accounts.insertUser(user))
        return Outcome::fail("EMAIL_EXISTS"); // taken by a request that ran at the same time
    json body = {
        {"kind", "identitytoolkit#SignupNewUserResponse"}, {"localId", user.uid}, {"email", user.email}};
    if (user.displayName)
        body["displayName"] = *user.displayName;
    body.update(tokenFields(user, now / 1000));
    return Outcome{{}, body};
}

Outcome AccountService::signIn(const json &request, const std::string &client)
{
    if (!request.contains("email"))
        return Outcome::fail("MISSING_EMAIL");
    const std::string email = AccountInput::email(AccountInput::text(request, "email"));
    if (!AccountInput::isValidEmail(email))
        return Outcome::fail("INVALID_EMAIL");
    const std::string password = AccountInput::text(request, "password");
    if (password.empty())
        return Outcome::fail("MISSING_PASSWORD");
    // Asked before the account is looked up, so a throttled request gets the same answer whether
    // or not the address exists, and costs no hashing.
    if (m_throttle.isThrottled(email, client))
        return Outcome::fail(
            "TOO_MANY_ATTEMPTS_TRY_LATER : Too many unsuccessful login attempts. Please try again later.");
    if (m_hasher.isBusy())
        return Outcome::fail(Busy);
    auto user = m_accounts.userByEmail(email);
    if (!user) {
        // As slow as a wrong password, so the time taken does not tell which addresses exist.
        m_hasher.verify(m_hasher.decoy(), password);
        // Failures on unknown addresses count like wrong passwords; otherwise throttling itself
        // would show which addresses have accounts. With m_emailPrivacy both cases also share one
        // error text.
        m_throttle.recordFailure(email, client);
        return Outcome::fail(m_emailPrivacy ? "INVALID_LOGIN_CREDENTIALS" : "EMAIL_NOT_FOUND");
    }
    if (user->disabled)
        return Outcome::fail("USER_DISABLED");
    if (!m_hasher.verify(user->passwordHash, password)) {
        m_throttle.recordFailure(email, client);
        return Outcome::fail(m_emailPrivacy ? "INVALID_LOGIN_CREDENTIALS" : "INVALID_PASSWORD");
    }
    // A correct password wipes the failures recorded for this address and client, so earlier
    // typing mistakes do not add up across sign-ins.
    m_throttle.clear(email, client);
    const std::int64_t now = m_options.nowMs();
    user->lastLoginAt = now;
    m_accounts.updateUser(*user);
    // Unlike the sign-up reply, this one sends displayName as an empty string when the user has
    // none.
    json body = {{"kind", "identitytoolkit#VerifyPasswordResponse"},
                 {"registered", true},
                 {"localId", user->uid},
                 {"email", user->email},
                 {"displayName", user->displayName.value_or("")}};
    body.update(tokenFields(*user, now / 1000));
    return Outcome{{}, body};
}

// An empty newEmail means the mail goes to the user's present address; otherwise it goes to the
// new one, which proves that the new mailbox is reachable. code.email keeps the present address in
// both cases, because applyCode and resetWithCode compare it with the account later.
Outcome AccountService::issueCode(const std::string &type, const AccountStore::User &user,
                                  const std::string &newEmail)
{
    AccountStore::Code code;
    code.code = IdTokens::randomToken(40);
    code.requestType = type;
    code.email = user.email;
    code.newEmail = newEmail;
    code.uid = user.uid;
    code.createdAt = m_options.nowMs();
    // Stored before mailing, so the code is already valid when the mail arrives. If sending fails
    // it is taken back, leaving no code that nobody received.
    m_accounts.addCode(code);
    if (!m_mailer.sendCode(code, newEmail.empty() ? user.email : newEmail)) {
        m_accounts.removeCode(code.code);
        return Outcome::fail("INTERNAL_ERROR : the mail could not be sent");
    }
    return Outcome{{},
                   json{{"kind", "identitytoolkit#GetOobConfirmationCodeResponse"}, {"email", user.email}}};
}

Outcome AccountService::sendOobCode(const json &request)
{
    const std::string type = AccountInput::text(request, "requestType");
    if (type.empty())
        return Outcome::fail("MISSING_REQ_TYPE");
    // A reset is the one type that needs no id token, since its user cannot sign in. The other two
    // act on the signed-in user and take the address from the token's account, not from the
    // request.
    if (type == "PASSWORD_RESET") {
        const std::string email = AccountInput::email(AccountInput::text(request, "email"));
        if (email.empty())
            return Outcome::fail("MISSING_EMAIL");
        if (!AccountInput::isValidEmail(email))
            return Outcome::fail("INVALID_EMAIL");
        // Counted whether or not the address has an account, so the limit does not tell.
        if (!m_mails.take(email))
            return Outcome::fail("RESET_PASSWORD_EXCEED_LIMIT");
        const auto user = m_accounts.userByEmail(email);
        if (!user) {
            if (m_emailPrivacy) // the answer must not tell whether the address has an account
                return Outcome{
                    {}, json{{"kind", "identitytoolkit#GetOobConfirmationCodeResponse"}, {"email", email}}};
            return Outcome::fail("EMAIL_NOT_FOUND");
        }
        return issueCode(type, *user, {});
    }
    if (type != "VERIFY_EMAIL" && type != "VERIFY_AND_CHANGE_EMAIL")
        return Outcome::fail("INVALID_REQ_TYPE : Unsupported request parameters.");
    const auto checked = m_tokens.check(AccountInput::text(request, "idToken"));
    if (!checked.error.empty())
        return Outcome::fail(checked.error);
    if (checked.user.email.empty())
        return Outcome::fail("MISSING_EMAIL");
    constexpr const char *TooManyMails =
        "TOO_MANY_ATTEMPTS_TRY_LATER : Too many mails to this address. Please try again later.";
    // Verification and reset mails to one address draw on the same allowance.
    if (type == "VERIFY_EMAIL")
        return m_mails.take(checked.user.email) ? issueCode(type, checked.user, {})
                                                : Outcome::fail(TooManyMails);
    const std::string newEmail = AccountInput::email(AccountInput::text(request, "newEmail"));
    if (newEmail.empty())
        return Outcome::fail("MISSING_NEW_EMAIL");
    if (!AccountInput::isValidEmail(newEmail))
        return Outcome::fail("INVALID_EMAIL");
    // Looked up before the allowance is taken, so a refused address does not count as a mail. The
    // allowance is that of the new address, the one that receives the mail.
    if (m_accounts.userByEmail(newEmail))
        return Outcome::fail("EMAIL_EXISTS");
    if (!m_mails.take(newEmail))
        return Outcome::fail(TooManyMails);
    return issueCode(type, checked.user, newEmail);
}

// Returns a copy of the code, or nothing with error set; error is untouched on success. A code
// exactly CodeLifetimeMs old still works. An expired one is removed when it is met, so a second
// try with it gets INVALID_OOB_CODE instead of EXPIRED_OOB_CODE.
std::optional<AccountStore::Code> AccountService::liveCode(const std::string &value, std::string &error)
{
    auto code = m_accounts.code(value);
    if (!code) {
        error = "INVALID_OOB_CODE";
        return std::nullopt;
    }
    if (m_options.nowMs() - code->createdAt > CodeLifetimeMs) {
        m_accounts.removeCode(value);
        error = "EXPIRED_OOB_CODE";
        return std::nullopt;
    }
    return code;
}

// Finishes the two verification types. The code stands in for an id token, so the user is found
// through the uid stored with it.
Outcome AccountService::applyCode(const std::string &value)
{
    std::string error;
    const auto code = liveCode(value, error);
    if (!code)
        return Outcome::fail(error);
    if (code->requestType != "VERIFY_EMAIL" && code->requestType != "VERIFY_AND_CHANGE_EMAIL")
        return Outcome::fail("INVALID_OOB_CODE"); // a reset code is kept for resetPassword
    auto user = m_accounts.userById(code->uid);
    // Codes belong to an address: after an e-mail change the old ones no longer apply.
    if (!user || user->email != code->email) {
        m_accounts.removeCode(value);
        return Outcome::fail("INVALID_OOB_CODE");
    }
    // The code is kept on this refusal, so it can still be used if the account is enabled again
    // within its lifetime.
    if (user->disabled)
        return Outcome::fail("USER_DISABLED");
    json body = {{"kind", "identitytoolkit#SetAccountInfoResponse"}};
    if (code->requestType == "VERIFY_AND_CHANGE_EMAIL") {
        // Checked again because someone may have taken the address between the mailing and the use
        // of the code.
        if (m_accounts.userByEmail(code->newEmail))
            return Outcome::fail("EMAIL_EXISTS");
        user->email = code->newEmail;
        // This also removes the code being applied from the store. The local copy stays usable, so
        // reading newEmail from it afterwards is fine.
        revokeTokens(*user);
        body["newEmail"] = code->newEmail;
    }
    // True for a changed address as well: the code was mailed to the new one, so using it shows
    // that the mailbox can be read.
    user->emailVerified = true;
    if (!m_accounts.updateUser(*user))
        return Outcome::fail("EMAIL_EXISTS");
    // This is what makes a VERIFY_EMAIL code single-use; for an address change revokeTokens has
    // already dropped it.
    m_accounts.removeCode(value);
    body.update(userInfo(*user));
    body.erase("providerUserInfo");
    return Outcome{{}, body};
}

// Serves two calls: with an empty newPassword it reports what a code is for, whatever its type,
// and with a password it carries out a reset, which takes a PASSWORD_RESET code.
Outcome AccountService::resetWithCode(const std::string &value, const std::string &newPassword)
{
    std::string error;
    const auto code = liveCode(value, error);
    if (!code)
        return Outcome::fail(error);
    auto user = m_accounts.userById(code->uid);
    if (!user || user->email != code->email)
        return Outcome::fail("INVALID_OOB_CODE");
    json body = {{"kind", "identitytoolkit#ResetPasswordResponse"},
                 {"email", code->email},
                 {"requestType", code->requestType}};
    if (!code->newEmail.empty())
        body["newEmail"] = code->newEmail;
    if (newPassword.empty())
        return Outcome{{}, body}; // inspecting does not use the code up
    if (code->requestType != "PASSWORD_RESET")
        return Outcome::fail("INVALID_OOB_CODE");
    if (user->disabled)
        return Outcome::fail("USER_DISABLED");
    // Refused before anything is written, so the user can try a better password with the same
    // code.
    if (const std::string problem = AccountInput::passwordProblem(newPassword); !problem.empty())
        return Outcome::fail(problem);
    user->passwordHash = m_hasher.hash(newPassword);
    user->passwordUpdatedAt = m_options.nowMs();
    user->emailVerified = true; // the mail reached its owner
    // Has to come before updateUser, so that the new hash and the raised epoch are saved in one
    // write.
    revokeTokens(*user);
    m_accounts.updateUser(*user);
    m_accounts.removeCode(value);
    return Outcome{{}, body};
}

Outcome AccountService::resetPassword(const json &request)
{
    const std::string code = AccountInput::text(request, "oobCode");
    if (code.empty())
        return Outcome::fail("MISSING_OOB_CODE");
    const std::string password = AccountInput::text(request, "newPassword");
    // Tells a password that is present but empty, or not a string, from one that is absent. Passed
    // on as "", it would be taken for a request to inspect the code and answered with success.
    if (request.contains("newPassword") && password.empty())
        return Outcome::fail("WEAK_PASSWORD : Password should be at least 6 characters");
    return resetWithCode(code, password);
}

// Without an id token this is the step that applies a mailed code. With one, the changes are
// gathered in a local copy of the user and stored by a single updateUser.
Outcome AccountService::update(const json &request)
{
    if (!request.contains("idToken")) {
        if (request.contains("oobCode"))
            return applyCode(AccountInput::text(request, "oobCode"));
        return Outcome::fail("INVALID_REQ_TYPE : Unsupported request parameters.");
    }
    const auto checked = m_tokens.check(AccountInput::text(request, "idToken"));
    if (!checked.error.empty())
        return Outcome::fail(checked.error);
    AccountStore::User user = checked.user;
    // A token without auth_time counts as signed in at 0, which makes it too old for the sensitive
    // changes below.
    const std::int64_t authTime = checked.claims.value("auth_time", std::int64_t(0));
    // Both sides are whole seconds. With recentSignInMs at 300000, a sign-in 300 seconds ago is
    // still recent and one 301 seconds ago is not.
    const bool recent = m_options.nowMs() / 1000 - authTime <= m_options.recentSignInMs / 1000;

    // Check everything first, so that a refused request changes nothing.
    std::vector<std::string> deleted;
    // Entries that are not strings are skipped, and names other than DISPLAY_NAME have no effect.
    if (request.contains("deleteAttribute") && request["deleteAttribute"].is_array()) {
        for (const auto &attribute : request["deleteAttribute"]) {
            if (attribute.is_string())
                deleted.push_back(attribute.get<std::string>());
        }
    }
    const auto has = [&](const char *name) {
        return std::find(deleted.begin(), deleted.end(), name) != deleted.end();
    };
    if (request.contains("displayName")) {
        const auto &name = request["displayName"];
        if (name.is_null())
            user.displayName.reset(); // what the client library sends to clear the name
        else if (name.is_string())
            user.displayName = name.get<std::string>();
        else
            return Outcome::fail("INVALID_ARGUMENT : /displayName must be string");
    }
    // Runs after displayName is read, so deleting wins when a request does both.
    if (has("DISPLAY_NAME"))
        user.displayName.reset();
    bool revoke = false;
    std::string newEmail;
    if (request.contains("email")) {
        newEmail = AccountInput::email(AccountInput::text(request, "email"));
        if (!AccountInput::isValidEmail(newEmail))
            return Outcome::fail("INVALID_EMAIL");
        // Sending the present address again is no change: it needs no recent sign-in, revokes
        // nothing, and newEmail is cleared so that the reply does not announce one.
        if (newEmail != user.email) {
            if (!recent)
                return Outcome::fail("CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
            if (m_accounts.userByEmail(newEmail))
                return Outcome::fail("EMAIL_EXISTS");
            user.email = newEmail;
            user.emailVerified = false;
            revoke = true;
        } else {
            newEmail.clear();
        }
    }
    if (request.contains("password")) {
        const std::string password = AccountInput::text(request, "password");
        if (const std::string problem = AccountInput::passwordProblem(password); !problem.empty())
            return Outcome::fail(problem);
        if (!recent)
            return Outcome::fail("CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
        user.passwordHash = m_hasher.hash(password);
        user.passwordUpdatedAt = m_options.nowMs();
        revoke = true;
    }
    // Done once even when address and password change together, so the epoch rises by one, say
    // from 4 to 5.
    if (revoke)
        revokeTokens(user);
    // The write can fail for two reasons, and the second lookup tells them apart: a user that is
    // still there means the address was taken meanwhile, a missing one that the account was
    // deleted.
    if (!m_accounts.updateUser(user))
        return Outcome::fail(m_accounts.userById(user.uid) ? "EMAIL_EXISTS" : "USER_NOT_FOUND");

    json body = userInfo(user);
    body["kind"] = "identitytoolkit#SetAccountInfoResponse";
    // Dropped from this reply; lookup sends the same fields in full.
    for (const char *internal : {"passwordUpdatedAt", "validSince", "createdAt", "lastLoginAt", "disabled"})
        body.erase(internal);
    if (!newEmail.empty())
        body["newEmail"] = newEmail;
    // The revocation also hit the caller's own session, so new tokens keep it signed in. They
    // carry the old authTime, because a change of profile is not a new sign-in and must not extend
    // the recent period.
    if (revoke)
        body.update(tokenFields(user, authTime));
    return Outcome{{}, body};
}

Outcome AccountService::remove(const json &request)
{
    if (!request.contains("idToken"))
        return Outcome::fail("MISSING_ID_TOKEN");
    const auto checked = m_tokens.check(AccountInput::text(request, "idToken"));
    if (!checked.error.empty())
        return Outcome::fail(checked.error);
    // The same recency rule as in update, written the other way round: a missing auth_time reads
    // as 0 and is refused.
    const std::int64_t authTime = checked.claims.value("auth_time", std::int64_t(0));
    if (m_options.nowMs() / 1000 - authTime > m_options.recentSignInMs / 1000)
        return Outcome::fail("CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
    m_accounts.removeUser(checked.user.uid);
    return Outcome{{}, json{{"kind", "identitytoolkit#DeleteAccountResponse"}}};
}

Outcome AccountService::lookup(const json &request)
{
    if (!request.contains("idToken"))
        return Outcome::fail("MISSING_ID_TOKEN");
    const auto checked = m_tokens.check(AccountInput::text(request, "idToken"));
    if (!checked.error.empty())
        return Outcome::fail(checked.error);
    // The reply format wants a list of users, which here holds the token's own user.
    return Outcome{{},
                   json{{"kind", "identitytoolkit#GetAccountInfoResponse"},
                        {"users", json::array({userInfo(checked.user)})}}};
}

Outcome AccountService::refresh(const std::string &grantType, const std::string &refreshToken)
{
    if (grantType.empty())
        return Outcome::fail("MISSING_GRANT_TYPE");
    if (refreshToken.empty())
        return Outcome::fail("MISSING_REFRESH_TOKEN");
    // Sessions are found by the hash of the refresh token, so the lookup does not hand the token
    // itself to the store.
    const auto session = m_accounts.session(IdTokens::hashOf(refreshToken));
    if (!session)
        return Outcome::fail("INVALID_REFRESH_TOKEN");
    if (grantType != "refresh_token")
        return Outcome::fail("INVALID_GRANT_TYPE");
    const auto user = m_accounts.userById(session->uid);
    if (!user)
        return Outcome::fail("USER_NOT_FOUND");
    if (user->disabled)
        return Outcome::fail("USER_DISABLED");
    // A revoked session can still be found, which lets the client be told TOKEN_EXPIRED instead of
    // INVALID_REFRESH_TOKEN.
    if (session->revoked)
        return Outcome::fail("TOKEN_EXPIRED");
    // Takes the time of the original sign-in from the session. With the present time instead, each
    // refresh would pass as a recent sign-in in update and remove.
    const std::string idToken = m_tokens.idToken(*user, session->authTime);
    // The caller gets its own refresh token back, not a new one, and the id token serves as the
    // access token too. The member names are in snake case here, unlike those of tokenFields.
    return Outcome{{},
                   json{{"id_token", idToken},
                        {"access_token", idToken},
                        {"expires_in", std::to_string(IdTokens::LifetimeSeconds)},
                        {"refresh_token", refreshToken},
                        {"token_type", "Bearer"},
                        {"user_id", user->uid},
                        {"project_id", m_options.project}}};
}

// Lists the codes as the store returns them, without the lifetime check of liveCode, so an entry
// here may still be refused as expired.
json AccountService::codeListing()
{
    json list = json::array();
    for (const auto &code : m_accounts.codes()) {
        json entry = {{"email", code.email},
                      {"requestType", code.requestType},
                      {"oobCode", code.code},
                      {"oobLink", m_mailer.linkFor(code)}};
        if (!code.newEmail.empty())
            entry["newEmail"] = code.newEmail;
        list.push_back(entry);
    }
    return json{{"oobCodes", list}};
}

} // namespace relmap::backend
