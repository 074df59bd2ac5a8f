#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace relmap::backend {

// Checks and normal forms of what account requests carry.
class AccountInput
{
public:
    // A string member, "" when absent or not a string.
    static std::string text(const nlohmann::json &request, const char *name);
    // Trimmed and lower-cased: addresses compare case-insensitively.
    static std::string email(const std::string &text);
    // Stricter than "something@something": a dotted domain, and nothing that could break a mail
    // header (controls, spaces, angle brackets, quotes, commas).
    static bool isValidEmail(const std::string &email);
    // "" when acceptable, else the error ("WEAK_PASSWORD : ...").
    static std::string passwordProblem(const std::string &password);
};

} // namespace relmap::backend
