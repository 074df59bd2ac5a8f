/*
 * Makes and checks tokens of three base64url parts joined by dots: header, claims and an
 * HMAC-SHA256 over the first two as encoded text. sign() and verify() share mac(), so a token
 * verifies only under the key that signed it. The key is loaded from its file or drawn at random
 * on first use.
 */
#include "backend/TokenSigner.h"

#include "backend/FileUtil.h"

#include <cstring>
#include <sodium.h>
#include <stdexcept>

namespace relmap::backend {

TokenSigner::TokenSigner(const Key &key) : m_key(key) {}

TokenSigner TokenSigner::fromKeyFile(const std::string &fileName)
{
    Key key{};
    const auto existing = FileUtil::read(fileName);
    if (existing && existing->size() == key.size()) {
        std::copy(existing->begin(), existing->end(), key.begin());
    } else {
        // A file of the wrong size stops the start instead of being overwritten, because a new key
        // would invalidate the tokens signed with the old one.
        if (existing)
            throw std::runtime_error(fileName + " is not a signing key; remove it to make a new one");
        randombytes_buf(key.data(), key.size());
        FileUtil::writeAtomically(fileName, std::string(key.begin(), key.end()));
    }
    return TokenSigner(key);
}

std::string TokenSigner::base64Url(std::string_view bytes)
{
    // The computed length includes a terminating NUL: 3 bytes give 5, of which 4 are text. The
    // resize below drops it.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char *>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(std::strlen(out.c_str()));
    return out;
}

std::optional<std::string> TokenSigner::fromBase64Url(std::string_view text)
{
    // Decoded data is never longer than its text, so this size suffices. With no ignore list and
    // no end pointer, a stray character fails the whole decode.
    std::string out(text.size(), '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

std::string TokenSigner::mac(std::string_view data) const
{
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> out{};
    crypto_auth_hmacsha256(out.data(), reinterpret_cast<const unsigned char *>(data.data()), data.size(),
                           m_key.data());
    return std::string(out.begin(), out.end());
}

std::string TokenSigner::sign(const nlohmann::json &claims) const
{
    static const std::string header = base64Url(R"({"alg":"HS256","typ":"JWT"})");
    const std::string body = header + '.' + base64Url(claims.dump());
    return body + '.' + base64Url(mac(body));
}

std::optional<nlohmann::json> TokenSigner::verify(std::string_view token) const
{
    const auto first = token.find('.');
    const auto last = token.rfind('.');
    // Equal positions mean a single dot. A token with more than two dots passes here, but its
    // middle part then contains a dot and fails to decode.
    if (first == std::string_view::npos || first == last || token.size() > 16384)
        return std::nullopt;
    const std::string_view body = token.substr(0, last);
    const auto signature = fromBase64Url(token.substr(last + 1));
    const std::string expected = mac(body);
    // The sizes must match first, since sodium_memcmp reads that many bytes from both sides. It
    // takes the same time wherever the bytes differ.
    if (!signature || signature->size() != expected.size() ||
        sodium_memcmp(signature->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    const auto header = fromBase64Url(token.substr(0, first));
    const auto payload = fromBase64Url(token.substr(first + 1, last - first - 1));
    if (!header || !payload)
        return std::nullopt;
    // With exceptions turned off, bad JSON yields a discarded value, which is not an object and so
    // is refused below.
    const auto headerJson = nlohmann::json::parse(*header, nullptr, false);
    if (!headerJson.is_object() || headerJson.value("alg", "") != "HS256")
        return std::nullopt;
    auto claims = nlohmann::json::parse(*payload, nullptr, false);
    if (!claims.is_object())
        return std::nullopt;
    return claims;
}

} // namespace relmap::backend
