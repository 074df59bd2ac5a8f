/*
 * Talks to a running TestBackend over its account, token and database endpoints and checks the
 * status and the error text of the replies. A test builds its own backend, signs accounts up, and
 * passes the tokens and mailed codes it gets on to later requests; advance() moves the backend's
 * clock, so nothing waits for real time. State builds up within a test: a code used, a password
 * changed or a failed sign-in counts for the requests after it, so the order of the steps is part
 * of the check.
 */
#include "TestBackend.h"

#include "backend/TokenSigner.h"

#include <gtest/gtest.h>

namespace relmap::backend::test {
namespace {

using json = nlohmann::json;

// Gives the message inside the reply's error object, or an empty string when there is none. An
// empty result therefore stands for success in EmailPrivacyDecidesWhatFailuresTell. The database
// endpoint puts a plain string into error, which also gives an empty string here, so its replies
// are compared directly.
std::string errorOf(const TestBackend::Reply &reply)
{
    return reply.body.is_object() && reply.body.contains("error") && reply.body["error"].is_object()
               ? reply.body["error"].value("message", "")
               : "";
}

// A token with its payload changed by edit and the header and signature kept or replaced.
std::string reforged(const std::string &token, const std::function<void(json &)> &edit,
                     const std::string &header = {}, const std::string &signature = "keep")
{
    // The payload lies between the first and the last dot. For aaa.bbb.ccc, first is 3 and last is
    // 7, so substr(4, 3) takes bbb.
    const auto first = token.find('.');
    const auto last = token.rfind('.');
    json claims = json::parse(*TokenSigner::fromBase64Url(token.substr(first + 1, last - first - 1)));
    // The claims are changed but not signed again: the kept signature belongs to the old payload,
    // which is what the backend must notice.
    edit(claims);
    // An empty header keeps the token's own. An empty signature can't mean the same, because the
    // unsigned token needs one, hence the word keep as its default.
    return (header.empty() ? token.substr(0, first) : TokenSigner::base64Url(header)) + "." +
           TokenSigner::base64Url(claims.dump()) + "." +
           (signature == "keep" ? token.substr(last + 1) : signature);
}

TEST(AccountApiTest, RequestsThatAreRefused)
{
    TestBackend backend;
    backend.signUp("ann@example.com");
    struct Case
    {
        const char *operation;
        json body;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"signUp", {{"email", "bob@example.com"}}, 400, "MISSING_PASSWORD"},
        {"signUp", {{"password", "secret1"}}, 400, "MISSING_EMAIL"},
        {"signUp", json::object(), 400, "ADMIN_ONLY_OPERATION"},
        {"signUp", {{"email", "not-an-address"}, {"password", "secret1"}}, 400, "INVALID_EMAIL"},
        {"signUp", {{"email", "bob@localhost"}, {"password", "secret1"}}, 400, "INVALID_EMAIL"},
        {"signUp",
         {{"email", "bob@example.com\r\nBcc: eve@example.com"}, {"password", "secret1"}},
         400,
         "INVALID_EMAIL"},
        {"signUp",
         {{"email", "bob@example.com"}, {"password", "12345"}},
         400,
         "WEAK_PASSWORD : Password should be at least 6 characters"},
        {"signUp", {{"email", "ANN@Example.COM"}, {"password", "secret1"}}, 400, "EMAIL_EXISTS"},
        {"signInWithPassword",
         {{"email", "ann@example.com"}, {"password", "wrong-password"}},
         400,
         "INVALID_LOGIN_CREDENTIALS"},
        {"signInWithPassword",
         {{"email", "nobody@example.com"}, {"password", "secret1"}},
         400,
         "INVALID_LOGIN_CREDENTIALS"},
        {"signInWithPassword", {{"email", "ann@example.com"}}, 400, "MISSING_PASSWORD"},
        {"signInWithPassword", {{"password", "secret1"}}, 400, "MISSING_EMAIL"},
        {"lookup", json::object(), 400, "MISSING_ID_TOKEN"},
        {"lookup", {{"idToken", "not.a.token"}}, 400, "INVALID_ID_TOKEN"},
        {"update", {{"displayName", "x"}}, 400, "INVALID_REQ_TYPE : Unsupported request parameters."},
        {"update", {{"oobCode", "no-such-code"}}, 400, "INVALID_OOB_CODE"},
        {"resetPassword", json::object(), 400, "MISSING_OOB_CODE"},
        {"sendOobCode", {{"email", "ann@example.com"}}, 400, "MISSING_REQ_TYPE"},
        {"sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", ""}}, 400, "INVALID_ID_TOKEN"},
        {"frobnicate", json::object(), 404, "Not Found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.body.dump());
        const auto reply = backend.accounts(c.operation, c.body);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(errorOf(reply), c.message);
        // The body repeats the HTTP status as code and the message in its errors list, so a client
        // may read either place.
        EXPECT_EQ(reply.body["error"]["code"], c.status);
        EXPECT_EQ(reply.body["error"]["errors"][0]["message"], c.message);
    }

    const std::string signUp = "/identitytoolkit.googleapis.com/v1/accounts:signUp";
    const std::string body = R"({"email":"bob@example.com","password":"secret1"})";
    // No key gives 403 and a wrong one 400; the key may come in the query or in the x-goog-api-key
    // header. The third request also shows that none of the refused sign-ups above created Bob's
    // account, as it would then answer EMAIL_EXISTS.
    EXPECT_EQ(backend.request("POST", signUp, body).status, 403);
    EXPECT_EQ(backend.request("POST", signUp + "?key=other-key", body).status, 400);
    EXPECT_EQ(backend.request("POST", signUp, body, {{"x-goog-api-key", "local-key"}}).status, 200);
    const auto malformed = backend.request("POST", signUp + "?key=local-key", "{\"email\":");
    EXPECT_EQ(malformed.status, 400);
    EXPECT_TRUE(errorOf(malformed).starts_with("Invalid JSON payload received."));
}

TEST(AccountApiTest, LifeCycle)
{
    TestBackend backend;
    auto ann = backend.signUp("Ann@Example.com");

    auto lookup = backend.accounts("lookup", {{"idToken", ann.idToken}});
    ASSERT_EQ(lookup.status, 200);
    EXPECT_EQ(lookup.body["users"][0]["localId"], ann.uid);
    EXPECT_EQ(lookup.body["users"][0]["email"], "ann@example.com");
    EXPECT_EQ(lookup.body["users"][0]["emailVerified"], false);
    EXPECT_EQ(lookup.text.find("argon2"), std::string::npos) << "an answer carried the password hash";

    // Verification mail: listed in the outbox, written as a file, applied once by its code.
    ASSERT_EQ(
        backend.accounts("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", ann.idToken}}).status,
        200);
    const std::string verify = backend.codeFor("ann@example.com", "VERIFY_EMAIL");
    ASSERT_FALSE(verify.empty());
    EXPECT_FALSE(std::filesystem::is_empty(backend.dataDir() / "outbox"));
    EXPECT_EQ(backend.accounts("update", {{"oobCode", verify}}).status, 200);
    EXPECT_EQ(errorOf(backend.accounts("update", {{"oobCode", verify}})), "INVALID_OOB_CODE");
    // The ID token is the one from before the verification, so lookup must answer from the stored
    // account and not from the token.
    EXPECT_EQ(backend.accounts("lookup", {{"idToken", ann.idToken}}).body["users"][0]["emailVerified"], true);

    // Display name: set, cleared by null (what the client library sends) and by deleteAttribute.
    auto named = backend.accounts(
        "update", {{"idToken", ann.idToken}, {"displayName", "Ann A"}, {"returnSecureToken", true}});
    EXPECT_EQ(named.body["displayName"], "Ann A");
    // returnSecureToken was set, yet no new ID token comes back, as the old one stays valid. The
    // e-mail change below does return new tokens.
    EXPECT_FALSE(named.body.contains("idToken")) << "a profile change does not revoke tokens";
    EXPECT_EQ(backend.signIn("ann@example.com").idToken.empty(), false);
    backend.accounts("update", {{"idToken", ann.idToken}, {"displayName", nullptr}});
    EXPECT_FALSE(
        backend.accounts("lookup", {{"idToken", ann.idToken}}).body["users"][0].contains("displayName"));
    backend.accounts("update", {{"idToken", ann.idToken}, {"displayName", "Ann B"}});
    backend.accounts("update", {{"idToken", ann.idToken}, {"deleteAttribute", {"DISPLAY_NAME"}}});
    EXPECT_FALSE(
        backend.accounts("lookup", {{"idToken", ann.idToken}}).body["users"][0].contains("displayName"));

    // Sensitive changes need a recent sign-in.
    backend.advance(10 * 60 * 1000);
    EXPECT_EQ(errorOf(backend.accounts("update", {{"idToken", ann.idToken}, {"email", "ann2@example.com"}})),
              "CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
    EXPECT_EQ(errorOf(backend.accounts("update", {{"idToken", ann.idToken}, {"password", "secret2"}})),
              "CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
    EXPECT_EQ(errorOf(backend.accounts("delete", {{"idToken", ann.idToken}})),
              "CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
    EXPECT_EQ(backend.accounts("lookup", {{"idToken", ann.idToken}}).status, 200)
        << "refused changes changed nothing";

    // E-mail change after a fresh sign-in: new tokens, the old ones revoked.
    ann = backend.signIn("ann@example.com");
    auto changed = backend.accounts(
        "update", {{"idToken", ann.idToken}, {"email", "Ann2@Example.com"}, {"returnSecureToken", true}});
    ASSERT_EQ(changed.status, 200) << changed.text;
    EXPECT_EQ(changed.body["email"], "ann2@example.com");
    EXPECT_EQ(changed.body["emailVerified"], false);
    // The ID token was issued a moment ago, so TOKEN_EXPIRED stands for revoked here, not for its
    // age.
    EXPECT_EQ(errorOf(backend.accounts("lookup", {{"idToken", ann.idToken}})), "TOKEN_EXPIRED");
    EXPECT_EQ(errorOf(backend.refresh(ann.refreshToken)), "TOKEN_EXPIRED");
    ann = {ann.uid, changed.body["idToken"], changed.body["refreshToken"]};
    EXPECT_EQ(backend.accounts("lookup", {{"idToken", ann.idToken}}).status, 200);

    // Password change.
    auto password = backend.accounts(
        "update", {{"idToken", ann.idToken}, {"password", "secret2"}, {"returnSecureToken", true}});
    ASSERT_EQ(password.status, 200);
    EXPECT_EQ(errorOf(backend.accounts("lookup", {{"idToken", ann.idToken}})), "TOKEN_EXPIRED");
    EXPECT_EQ(backend.accounts("signInWithPassword", {{"email", "ann2@example.com"}, {"password", "secret1"}})
                  .status,
              400);
    ann = backend.signIn("ann2@example.com", "secret2");

    // Password reset by mail: inspecting keeps the code, using it revokes the old tokens.
    ASSERT_EQ(
        backend.accounts("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "ANN2@example.com"}})
            .status,
        200);
    const std::string reset = backend.codeFor("ann2@example.com", "PASSWORD_RESET");
    ASSERT_FALSE(reset.empty());
    // Without newPassword the request only inspects the code. The weak password after it is
    // refused without using the code up either, so the third request succeeds, and the fourth
    // fails because the third has used it.
    EXPECT_EQ(backend.accounts("resetPassword", {{"oobCode", reset}}).body["requestType"], "PASSWORD_RESET");
    EXPECT_EQ(errorOf(backend.accounts("resetPassword", {{"oobCode", reset}, {"newPassword", "123"}})),
              "WEAK_PASSWORD : Password should be at least 6 characters");
    EXPECT_EQ(backend.accounts("resetPassword", {{"oobCode", reset}, {"newPassword", "secret3"}}).status,
              200);
    EXPECT_EQ(errorOf(backend.accounts("resetPassword", {{"oobCode", reset}, {"newPassword", "secret4"}})),
              "INVALID_OOB_CODE");
    EXPECT_EQ(errorOf(backend.accounts("lookup", {{"idToken", ann.idToken}})), "TOKEN_EXPIRED");
    // Delete is a sensitive change, so it needs this sign-in: the reset has revoked the earlier
    // token.
    ann = backend.signIn("ann2@example.com", "secret3");

    // Delete.
    ASSERT_EQ(backend.accounts("delete", {{"idToken", ann.idToken}}).status, 200);
    // A token of a deleted account answers USER_NOT_FOUND, not TOKEN_EXPIRED as after a
    // revocation. Signing in gives the general message, the same as for an address that never
    // existed.
    EXPECT_EQ(errorOf(backend.accounts("lookup", {{"idToken", ann.idToken}})), "USER_NOT_FOUND");
    EXPECT_EQ(errorOf(backend.refresh(ann.refreshToken)), "USER_NOT_FOUND");
    EXPECT_EQ(errorOf(backend.accounts("signInWithPassword",
                                       {{"email", "ann2@example.com"}, {"password", "secret3"}})),
              "INVALID_LOGIN_CREDENTIALS");
    EXPECT_EQ(backend.signUp("ann2@example.com").uid.empty(), false) << "the address is free again";
}

TEST(AccountApiTest, TokensExpireAndForgeriesAreRefused)
{
    TestBackend backend;
    const auto ann = backend.signUp("ann@example.com");
    const auto bob = backend.signUp("bob@example.com");

    // Each entry starts from Ann's valid token and spoils it in one way: a header with alg none
    // and an empty signature, claims naming Bob, 32 arbitrary bytes as the signature, an exp later
    // by 86400 seconds (one day), or no third part at all.
    const std::vector<std::pair<const char *, std::string>> forged = {
        {"unsigned", reforged(
                         ann.idToken, [](json &) {}, R"({"alg":"none","typ":"JWT"})", "")},
        {"other user", reforged(ann.idToken, [&](json &c) { c["sub"] = c["user_id"] = bob.uid; })},
        {"other key", reforged(
                          ann.idToken, [](json &) {}, {}, TokenSigner::base64Url(std::string(32, 'x')))},
        {"longer life",
         reforged(ann.idToken, [](json &c) { c["exp"] = c["exp"].get<std::int64_t>() + 86400; })},
        {"truncated", ann.idToken.substr(0, ann.idToken.rfind('.'))},
    };
    for (const auto &[name, token] : forged) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf(backend.accounts("lookup", {{"idToken", token}})), "INVALID_ID_TOKEN");
        EXPECT_EQ(backend.db("GET", "/users/" + bob.uid, token).status, 401);
    }

    // 3601 seconds, one more than the token's life of 3600. The refresh token must outlive this,
    // as the next steps use it.
    backend.advance(3601 * 1000);
    EXPECT_EQ(errorOf(backend.accounts("lookup", {{"idToken", ann.idToken}})), "TOKEN_EXPIRED");
    const auto expired = backend.db("GET", "/users/" + ann.uid, ann.idToken);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.body["error"], "Auth token is expired");

    // Refresh, as a form (the client library) and as JSON; the answer is in snake_case.
    const auto refreshed = backend.refresh(ann.refreshToken);
    ASSERT_EQ(refreshed.status, 200) << refreshed.text;
    EXPECT_EQ(refreshed.body["access_token"], refreshed.body["id_token"]);
    EXPECT_EQ(refreshed.body["expires_in"], "3600");
    EXPECT_EQ(refreshed.body["user_id"], ann.uid);
    EXPECT_EQ(refreshed.body["token_type"], "Bearer");
    EXPECT_EQ(backend.db("GET", "/users/" + ann.uid, refreshed.body["id_token"]).status, 200);
    // Uses the same refresh token a second time, so a refresh must not use it up.
    const auto viaJson =
        backend.request("POST", "/securetoken.googleapis.com/v1/token?key=local-key",
                        json{{"grant_type", "refresh_token"}, {"refresh_token", ann.refreshToken}}.dump());
    EXPECT_EQ(viaJson.status, 200);
    EXPECT_EQ(errorOf(backend.refresh("made-up")), "INVALID_REFRESH_TOKEN");
    // The refresh token is valid here, so only the grant type can be the cause of the refusal.
    EXPECT_EQ(
        errorOf(backend.request("POST", "/securetoken.googleapis.com/v1/token?key=local-key",
                                "grant_type=password&refresh_token=" + TestBackend::encode(ann.refreshToken),
                                {}, "application/x-www-form-urlencoded")),
        "INVALID_GRANT_TYPE");
}

TEST(AccountApiTest, CodesAreBoundToTheirKindAddressAndTime)
{
    TestBackend backend;
    auto ann = backend.signUp("ann@example.com");
    backend.signUp("taken@example.com");
    backend.accounts("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", ann.idToken}});
    backend.accounts("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "ann@example.com"}});
    const std::string verify = backend.codeFor("ann@example.com", "VERIFY_EMAIL");
    const std::string reset = backend.codeFor("ann@example.com", "PASSWORD_RESET");

    // A reset code does not verify an address, and a verify code does not set a password.
    EXPECT_EQ(errorOf(backend.accounts("update", {{"oobCode", reset}})), "INVALID_OOB_CODE");
    EXPECT_EQ(errorOf(backend.accounts("resetPassword", {{"oobCode", verify}, {"newPassword", "secret9"}})),
              "INVALID_OOB_CODE");
    EXPECT_EQ(backend.accounts("lookup", {{"idToken", ann.idToken}}).body["users"][0]["emailVerified"],
              false);

    // Changing the address through a verified link; the codes of the old address die with it.
    EXPECT_EQ(errorOf(backend.accounts("sendOobCode", {{"requestType", "VERIFY_AND_CHANGE_EMAIL"},
                                                       {"idToken", ann.idToken},
                                                       {"newEmail", "taken@example.com"}})),
              "EMAIL_EXISTS");
    ASSERT_EQ(backend
                  .accounts("sendOobCode", {{"requestType", "VERIFY_AND_CHANGE_EMAIL"},
                                            {"idToken", ann.idToken},
                                            {"newEmail", "ann.new@example.com"}})
                  .status,
              200);
    const std::string change = backend.codeFor("ann@example.com", "VERIFY_AND_CHANGE_EMAIL");
    const auto applied = backend.accounts("update", {{"oobCode", change}});
    ASSERT_EQ(applied.status, 200) << applied.text;
    EXPECT_EQ(applied.body["newEmail"], "ann.new@example.com");
    // The password stays the same through the change. The new address counts as verified at once,
    // unlike after the plain e-mail change in LifeCycle.
    ann = backend.signIn("ann.new@example.com");
    EXPECT_EQ(backend.accounts("lookup", {{"idToken", ann.idToken}}).body["users"][0]["emailVerified"], true);
    EXPECT_EQ(errorOf(backend.accounts("update", {{"oobCode", verify}})), "INVALID_OOB_CODE");
    EXPECT_EQ(errorOf(backend.accounts("resetPassword", {{"oobCode", reset}, {"newPassword", "secret9"}})),
              "INVALID_OOB_CODE");

    backend.accounts("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "ann.new@example.com"}});
    const std::string late = backend.codeFor("ann.new@example.com", "PASSWORD_RESET");
    // 61 minutes. A code that is too old answers EXPIRED_OOB_CODE, different from the
    // INVALID_OOB_CODE of a used or unknown one.
    backend.advance(61 * 60 * 1000);
    EXPECT_EQ(errorOf(backend.accounts("resetPassword", {{"oobCode", late}, {"newPassword", "secret9"}})),
              "EXPIRED_OOB_CODE");
}

TEST(AccountApiTest, RepeatedFailuresAreThrottledPerAddress)
{
    TestBackend backend;
    backend.signUp("ann@example.com");
    backend.signUp("bob@example.com");
    // Uses up the allowed attempts with wrong passwords. Taking the number from the options keeps
    // the loop right when the limit changes.
    for (int i = 0; i < backend.options().signInAttempts; ++i)
        backend.accounts("signInWithPassword",
                         {{"email", "ann@example.com"}, {"password", "guess" + std::to_string(i)}});
    // The password is right and the address written in another case, so the refusal shows that the
    // lock goes before a correct password and is kept per address regardless of case.
    const auto locked =
        backend.accounts("signInWithPassword", {{"email", "ANN@example.com"}, {"password", "secret1"}});
    EXPECT_TRUE(errorOf(locked).starts_with("TOO_MANY_ATTEMPTS_TRY_LATER")) << locked.text;
    EXPECT_EQ(backend.accounts("signInWithPassword", {{"email", "bob@example.com"}, {"password", "secret1"}})
                  .status,
              200);
    // One millisecond past the window, after which Ann's failures no longer count.
    backend.advance(backend.options().signInWindowMs + 1);
    EXPECT_EQ(backend.accounts("signInWithPassword", {{"email", "ann@example.com"}, {"password", "secret1"}})
                  .status,
              200);
}

TEST(AccountApiTest, EmailPrivacyDecidesWhatFailuresTell)
{
    TestBackend backend;
    backend.signUp("ann@example.com");
    struct Case
    {
        bool privacy;
        json signIn;
        std::string signInError;
        std::string resetUnknown; // "" when the reset of an unknown address answers 200
    };
    // With privacy on, a sign-in fails alike for a known and an unknown address, and a reset for
    // an unknown one answers as if it had worked. With it off, both name the cause.
    const std::vector<Case> cases = {
        {true, {{"email", "ann@example.com"}, {"password", "wrong1"}}, "INVALID_LOGIN_CREDENTIALS", ""},
        {true, {{"email", "nobody@example.com"}, {"password", "wrong1"}}, "INVALID_LOGIN_CREDENTIALS", ""},
        {false,
         {{"email", "ann@example.com"}, {"password", "wrong1"}},
         "INVALID_PASSWORD",
         "EMAIL_NOT_FOUND"},
        {false,
         {{"email", "nobody@example.com"}, {"password", "wrong1"}},
         "EMAIL_NOT_FOUND",
         "EMAIL_NOT_FOUND"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.signIn.dump() + (c.privacy ? " private" : " open"));
        // Set anew for each case, since the setting stays in the backend that the cases share. So
        // do failed sign-ins: Ann gets two here, which must stay below signInAttempts or the
        // throttling answer would come instead.
        backend.request("PATCH", "/emulator/v1/projects/relmap-local/config",
                        json{{"emailPrivacyConfig", {{"enableImprovedEmailPrivacy", c.privacy}}}}.dump());
        EXPECT_EQ(errorOf(backend.accounts("signInWithPassword", c.signIn)), c.signInError);
        const auto reset = backend.accounts(
            "sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "nobody@example.com"}});
        EXPECT_EQ(errorOf(reset), c.resetUnknown);
    }
    // This address has no account, so neither setting may leave a code behind, even where the
    // reply was 200.
    EXPECT_TRUE(backend.codeFor("nobody@example.com", "PASSWORD_RESET").empty());
}

TEST(AccountApiTest, MailLinksOpenPagesThatApplyTheCode)
{
    TestBackend backend;
    const auto ann = backend.signUp("ann@example.com");
    backend.accounts("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", ann.idToken}});
    backend.accounts("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "ann@example.com"}});
    const auto listing = backend.request("GET", "/emulator/v1/projects/relmap-local/oobCodes");
    std::string verifyLink, resetLink;
    // Two mails were sent, so whatever isn't VERIFY_EMAIL is the reset. The parentheses pick the
    // string to assign to.
    for (const auto &entry : listing.body["oobCodes"])
        (entry["requestType"] == "VERIFY_EMAIL" ? verifyLink : resetLink) = entry["oobLink"];
    const std::string base = "http://127.0.0.1:" + std::to_string(backend.port());
    ASSERT_TRUE(verifyLink.starts_with(base + "/__/auth/action?mode=verifyEmail&oobCode=")) << verifyLink;

    // The links are absolute; request() takes the path, so the scheme, host and port are cut off.
    // Opening this link is enough to apply the code.
    EXPECT_EQ(backend.request("GET", verifyLink.substr(base.size())).status, 200);
    EXPECT_EQ(backend.accounts("lookup", {{"idToken", ann.idToken}}).body["users"][0]["emailVerified"], true);
    EXPECT_EQ(backend.request("GET", verifyLink.substr(base.size())).status, 400) << "a link works once";

    // Opening a reset link must only show a form: the code is still listed afterwards and is used
    // by the POST below.
    const auto form = backend.request("GET", resetLink.substr(base.size()));
    EXPECT_EQ(form.status, 200);
    EXPECT_NE(form.text.find("<form"), std::string::npos);
    const std::string code = backend.codeFor("ann@example.com", "PASSWORD_RESET");
    ASSERT_FALSE(code.empty()) << "showing the form does not use the code up";
    const auto saved =
        backend.request("POST", "/__/auth/action",
                        "mode=resetPassword&oobCode=" + TestBackend::encode(code) + "&newPassword=secret5",
                        {}, "application/x-www-form-urlencoded");
    EXPECT_EQ(saved.status, 200);
    EXPECT_EQ(backend.accounts("signInWithPassword", {{"email", "ann@example.com"}, {"password", "secret5"}})
                  .status,
              200);
}

TEST(AccountApiTest, AccountsOutliveARestart)
{
    TestBackend backend;
    const auto ann = backend.signUp("ann@example.com");
    // Everything below uses values from before the restart, so the accounts, the refresh tokens
    // and the signing key must survive it. With a new key the old ID token would be refused.
    backend.restart();
    EXPECT_EQ(backend.accounts("lookup", {{"idToken", ann.idToken}}).status, 200)
        << "the signing key is kept";
    EXPECT_EQ(backend.refresh(ann.refreshToken).status, 200);
    EXPECT_EQ(backend.signIn("ann@example.com").uid, ann.uid);
}

} // namespace
} // namespace relmap::backend::test
