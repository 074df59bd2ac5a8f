/*
 * Measures JSON nesting with one pass over the text and a few counters, then parses only what is
 * within the limit. The scan does not validate; malformed text is left to the parser.
 */
#include "backend/JsonLimits.h"

namespace relmap::backend {

int JsonLimits::nestingDepth(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '{':
        case '[':
            if (++depth > deepest)
                deepest = depth;
            break;
        case '}':
        case ']':
            --depth;
            break;
        default:
            break;
        }
    }
    return deepest;
}

JsonLimits::Result JsonLimits::parse(std::string_view text, int maxDepth, nlohmann::json &out)
{
    if (nestingDepth(text) > maxDepth)
        return Result::TooDeep;
    // Exceptions are off, so bad syntax yields a discarded value; out stays untouched when the
    // text is too deep.
    out = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    return out.is_discarded() ? Result::Invalid : Result::Ok;
}

} // namespace relmap::backend
