#pragma once

#include "backend/AccountStore.h"
#include "backend/BackendOptions.h"
#include "backend/TokenSigner.h"

#include <string>
#include <string_view>

namespace relmap::backend {

// Issues and checks ID tokens (signed JWTs, one hour) and refresh tokens (random, stored hashed).
class IdTokens
{
public:
    static constexpr std::int64_t LifetimeSeconds = 3600;

    struct Checked
    {
        std::string
            error; // "" when valid; else INVALID_ID_TOKEN, TOKEN_EXPIRED, USER_NOT_FOUND, USER_DISABLED
        AccountStore::User user;
        nlohmann::json claims;
    };

    IdTokens(const BackendOptions &options, AccountStore &accounts, TokenSigner signer);

    std::string idToken(const AccountStore::User &user, std::int64_t authTime) const;
    std::string refreshToken(const AccountStore::User &user, std::int64_t authTime);
    Checked check(std::string_view idToken) const;

    static std::string hashOf(std::string_view secret);
    static std::string randomToken(std::size_t bytes);

private:
    const BackendOptions &m_options;
    AccountStore &m_accounts;
    TokenSigner m_signer;
};

} // namespace relmap::backend
