#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace relmap::backend {

// Parses request bodies without trusting them: the nesting depth is measured before the
// recursive parser runs, so a hostile body cannot exhaust the stack.
class JsonLimits
{
public:
    enum class Result { Ok, Invalid, TooDeep };

    // Deepest nesting of objects and arrays; scalars have depth 0. Strings are skipped so
    // brackets inside them do not count.
    static int nestingDepth(std::string_view text);

    static Result parse(std::string_view text, int maxDepth, nlohmann::json &out);
};

} // namespace relmap::backend
