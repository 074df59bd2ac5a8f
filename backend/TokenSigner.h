#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace relmap::backend {

// Signs and checks JWTs (HS256) with a key that never leaves the data folder.
class TokenSigner
{
public:
    using Key = std::array<unsigned char, 32>;

    explicit TokenSigner(const Key &key);
    // Reads the key file, creating it (owner-only, written atomically) on first use.
    static TokenSigner fromKeyFile(const std::string &fileName);

    std::string sign(const nlohmann::json &claims) const;
    // The claims of a well-formed token with a valid signature; nullopt otherwise.
    std::optional<nlohmann::json> verify(std::string_view token) const;

    static std::string base64Url(std::string_view bytes);
    static std::optional<std::string> fromBase64Url(std::string_view text);

private:
    std::string mac(std::string_view data) const;
    Key m_key;
};

} // namespace relmap::backend
