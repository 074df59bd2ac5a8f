/*
 * Splits slash-separated paths into keys and checks keys, paths and JSON values against the limits
 * of the tree. parse and checkValue both rely on isValidKey, which ends with isValidUtf8. Their
 * depth limits fit together: the number of keys from parse can serve as the baseDepth of
 * checkValue. No state is kept between calls.
 */
#include "backend/TreePath.h"

namespace relmap::backend {

bool TreePath::isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the last byte of the sequence, so a text cut off in
        // mid-character fails here before the loop can read past the end.
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC. C0 AF
            // gives 0x2F, which is below the two-byte minimum and is refused.
            code = (code << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool TreePath::isValidKey(std::string_view key)
{
    if (key.empty() || key.size() > MaxKeyBytes)
        return false;
    for (const char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            return false;
        switch (c) {
        case '.':
        case '$':
        case '#':
        case '[':
        case ']':
        case '/':
            return false;
        default:
            break;
        }
    }
    return isValidUtf8(key);
}

std::optional<TreeKeys> TreePath::parse(std::string_view path)
{
    TreeKeys keys;
    std::size_t start = 0;
    // The <= gives an empty path, or one ending in a slash, a last turn with an empty key, which
    // is dropped.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view key = path.substr(start, end - start);
        if (!key.empty()) {
            if (!isValidKey(key))
                return std::nullopt;
            keys.emplace_back(key);
        }
        start = end + 1;
    }
    if (keys.size() > std::size_t(MaxDepth))
        return std::nullopt;
    return keys;
}

std::string TreePath::join(const TreeKeys &keys, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count && i < keys.size(); ++i) {
        if (i)
            out += '/';
        out += keys[i];
    }
    return out;
}

bool TreePath::checkValue(const nlohmann::json &value, int baseDepth, std::string &error)
{
    if (!value.is_structured())
        return true;
    // A container puts its children one level deeper, so one at depth 32 is refused while a scalar
    // there passes.
    if (baseDepth + 1 > MaxDepth) {
        error = "Invalid data; the path and the data are deeper than 32 levels.";
        return false;
    }
    if (value.is_object()) {
        for (const auto &[key, child] : value.items()) {
            if (!isValidKey(key)) {
                error = "Invalid data; couldn't parse key beginning at \"" + key.substr(0, 40) +
                        "\". Key value can't be empty or contain $ # [ ] / or .";
                // Cutting the key at 40 bytes can split a character, so the text is replaced when
                // it is no longer UTF-8.
                if (!isValidUtf8(error))
                    error = "Invalid data; a key is not valid.";
                return false;
            }
            if (!checkValue(child, baseDepth + 1, error))
                return false;
        }
    } else {
        for (const auto &child : value) {
            if (!checkValue(child, baseDepth + 1, error))
                return false;
        }
    }
    return true;
}

} // namespace relmap::backend
