#pragma once

#include "backend/AccountStore.h"
#include "backend/BackendOptions.h"
#include "backend/IdTokens.h"
#include "backend/Mailer.h"
#include "backend/PasswordHasher.h"
#include "backend/RateLimit.h"
#include "backend/SignInThrottle.h"

#include <atomic>
#include <nlohmann/json.hpp>
#include <string>

namespace relmap::backend {

// The account operations of the identity-toolkit API, free of HTTP: each takes the request
// body and gives the response body or an error code ("CODE" or "CODE : detail").
class AccountService
{
public:
    struct Outcome
    {
        std::string error; // "" on success
        nlohmann::json body = nlohmann::json::object();

        static Outcome fail(std::string code) { return Outcome{std::move(code), nlohmann::json::object()}; }
    };

    static constexpr std::int64_t CodeLifetimeMs = 60 * 60 * 1000;

    AccountService(const BackendOptions &options, AccountStore &accounts, IdTokens &tokens,
                   PasswordHasher &hasher, Mailer &mailer);

    // client: the caller's network address, for the limits kept per address.
    Outcome signUp(const nlohmann::json &request, const std::string &client);
    Outcome signIn(const nlohmann::json &request, const std::string &client);
    Outcome sendOobCode(const nlohmann::json &request);
    Outcome update(const nlohmann::json &request);
    Outcome resetPassword(const nlohmann::json &request);
    Outcome remove(const nlohmann::json &request);
    Outcome lookup(const nlohmann::json &request);
    Outcome refresh(const std::string &grantType, const std::string &refreshToken);

    // Outstanding codes, as the outbox listing shows them.
    nlohmann::json codeListing();
    bool listsCodes() const { return m_mailer.listsCodes(); }
    bool emailPrivacy() const { return m_emailPrivacy; }
    void setEmailPrivacy(bool on) { m_emailPrivacy = on; }

    // Applies an e-mail verification or e-mail change code.
    Outcome applyCode(const std::string &code);
    // Sets a new password with a reset code; with an empty password only inspects the code.
    Outcome resetWithCode(const std::string &code, const std::string &newPassword);

private:
    nlohmann::json userInfo(const AccountStore::User &user) const;
    nlohmann::json tokenFields(const AccountStore::User &user, std::int64_t authTime);
    void revokeTokens(AccountStore::User &user);
    std::optional<AccountStore::Code> liveCode(const std::string &code, std::string &error);
    Outcome issueCode(const std::string &type, const AccountStore::User &user, const std::string &newEmail);

    const BackendOptions &m_options;
    AccountStore &m_accounts;
    IdTokens &m_tokens;
    PasswordHasher &m_hasher;
    Mailer &m_mailer;
    std::atomic<bool> m_emailPrivacy;
    SignInThrottle m_throttle;
    RateLimit m_signUps; // per client address
    RateLimit m_mails;   // per recipient
};

} // namespace relmap::backend
