/*
 * Reads and normalizes the fields of account requests and judges whether an address or password is
 * acceptable. Nothing here throws for a missing or mistyped field: it becomes an empty string,
 * which callers treat as missing or invalid.
 */
#include "backend/AccountInput.h"

#include <algorithm>

namespace relmap::backend {

std::string AccountInput::text(const nlohmann::json &request, const char *name)
{
    const auto it = request.find(name);
    return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string AccountInput::email(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    std::string out = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

bool AccountInput::isValidEmail(const std::string &email)
{
    if (email.size() > 254)
        return false;
    const auto at = email.find('@');
    // Exactly one @, with something before it.
    if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos)
        return false;
    const std::string domain = email.substr(at + 1);
    if (domain.empty() || domain.front() == '.' || domain.back() == '.' ||
        domain.find('.') == std::string::npos || domain.find("..") != std::string::npos)
        return false;
    return std::none_of(email.begin(), email.end(), [](char ch) {
        // Unsigned, so that UTF-8 bytes above 0x7F do not turn negative and count as controls.
        const auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7F || c == '<' || c == '>' || c == '"' || c == ',' || c == ';' ||
               c == '\\';
    });
}

std::string AccountInput::passwordProblem(const std::string &password)
{
    // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): six two-byte letters are
    // 12 bytes but count as 6.
    const auto codePoints = std::count_if(password.begin(), password.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    if (codePoints < 6)
        return "WEAK_PASSWORD : Password should be at least 6 characters";
    if (password.size() > 4096)
        return "WEAK_PASSWORD : Password should be at most 4096 characters";
    return {};
}

} // namespace relmap::backend
