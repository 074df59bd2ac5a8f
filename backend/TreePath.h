#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relmap::backend {

using TreeKeys = std::vector<std::string>;

// Keys and paths of the JSON tree, checked by the rules of the hosted database.
class TreePath
{
public:
    static constexpr std::size_t MaxKeyBytes = 768;
    static constexpr int MaxDepth = 32;

    static bool isValidUtf8(std::string_view text);
    static bool isValidKey(std::string_view key);

    // "/a/b/", "a//b" and "a/b" all name the same node; nullopt when a key is invalid.
    static std::optional<TreeKeys> parse(std::string_view path);
    // "a/b"; the root is "".
    static std::string join(const TreeKeys &keys, std::size_t count);
    static std::string join(const TreeKeys &keys) { return join(keys, keys.size()); }

    // Checks every key of a value and that base depth plus nesting stays within MaxDepth.
    // On failure, error holds the text the client gets.
    static bool checkValue(const nlohmann::json &value, int baseDepth, std::string &error);
};

} // namespace relmap::backend
