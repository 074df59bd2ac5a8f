/*
 * Issues ID tokens as signed claims about an account, hands out refresh tokens as stored sessions,
 * and checks ID tokens against the account as it is now. An ID token carries the account's
 * tokenEpoch as "rev", and check() compares the two, so a changed epoch ends tokens issued before
 * it. Only the hash of a refresh token goes into the account store; the plain token goes to the
 * caller.
 */
#include "backend/IdTokens.h"

#include <sodium.h>
#include <vector>

namespace relmap::backend {

IdTokens::IdTokens(const BackendOptions &options, AccountStore &accounts, TokenSigner signer)
    : m_options(options), m_accounts(accounts), m_signer(std::move(signer))
{
}

std::string IdTokens::idToken(const AccountStore::User &user, std::int64_t authTime) const
{
    // JWT times count seconds: a clock of 1700000000500 ms gives iat 1700000000 and exp
    // 1700003600.
    const std::int64_t now = m_options.nowMs() / 1000;
    nlohmann::json claims = {
        {"iss", "https://securetoken.google.com/" + m_options.project},
        {"aud", m_options.project},
        {"auth_time", authTime},
        {"user_id", user.uid},
        {"sub", user.uid},
        {"iat", now},
        {"exp", now + LifetimeSeconds},
        {"email_verified", user.emailVerified},
        {"rev", user.tokenEpoch},
        {"firebase",
         {{"identities", user.email.empty() ? nlohmann::json::object()
                                            : nlohmann::json{{"email", nlohmann::json::array({user.email})}}},
          {"sign_in_provider", user.email.empty() ? "anonymous" : "password"}}},
    };
    if (!user.email.empty())
        claims["email"] = user.email;
    if (user.displayName && !user.displayName->empty())
        claims["name"] = *user.displayName;
    return m_signer.sign(claims);
}

std::string IdTokens::randomToken(std::size_t bytes)
{
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    return TokenSigner::base64Url(std::string_view(reinterpret_cast<const char *>(raw.data()), raw.size()));
}

// The digest has no key or salt, so the same secret gives the same 64 hex digits each time and can
// be looked up by them; hex has one more place for the terminator.
std::string IdTokens::hashOf(std::string_view secret)
{
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char *>(secret.data()),
                       secret.size(), nullptr, 0);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

std::string IdTokens::refreshToken(const AccountStore::User &user, std::int64_t authTime)
{
    const std::string token = randomToken(32);
    m_accounts.addSession(hashOf(token), AccountStore::Session{user.uid, authTime}, m_options.nowMs());
    return token;
}

IdTokens::Checked IdTokens::check(std::string_view idToken) const
{
    Checked result;
    const auto claims = m_signer.verify(idToken);
    // Issuer and audience both carry the project, so a token of another project fails even when
    // its signature verifies.
    if (!claims || claims->value("aud", "") != m_options.project ||
        claims->value("iss", "") != "https://securetoken.google.com/" + m_options.project ||
        !(*claims)["sub"].is_string() || (*claims)["sub"].get<std::string>().empty() ||
        !(*claims)["exp"].is_number_integer() || !(*claims)["rev"].is_number_integer()) {
        result.error = "INVALID_ID_TOKEN";
        return result;
    }
    // Set before the remaining checks, so an expired token still returns its claims.
    result.claims = *claims;
    if ((*claims)["exp"].get<std::int64_t>() <= m_options.nowMs() / 1000) {
        result.error = "TOKEN_EXPIRED";
        return result;
    }
    // The account is read afresh, so deleting or disabling it takes effect before the token
    // expires.
    const auto user = m_accounts.userById((*claims)["sub"].get<std::string>());
    if (!user) {
        result.error = "USER_NOT_FOUND";
        return result;
    }
    result.user = *user;
    if (user->disabled)
        result.error = "USER_DISABLED";
    else if ((*claims)["rev"].get<std::int64_t>() != user->tokenEpoch)
        result.error = "TOKEN_EXPIRED"; // revoked by a password or e-mail change
    return result;
}

} // namespace relmap::backend
