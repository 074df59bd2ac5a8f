/*
 * Holds the palettes as text and turns a palette and cell index into a colour. Swatch checks both
 * indices, takes the text from All and passes it to HexToColor, which accepts six hexadecimal
 * digits and turns down the rest. Empty cells rely on that refusal: "xxxxxx" has the right length
 * but no valid digit, so it comes out clear without a case of its own. A clear result can
 * therefore mean an empty cell, a malformed text or an index out of range, and callers cannot tell
 * which.
 */
#include "dialogs/ColorPalettes.h"

namespace relmap::ColorPalettes {

// Built on the first call and kept, so the reference stays valid. Entry i lies in row i / 10 and
// column i % 10: entry 14 is row 1, column 4. The order of the palettes matters beyond this table,
// because the picker stores the chosen index and a reordering would change what a stored choice
// shows. A row cut short would still compile and leave null pointers at the end, which is why
// palettes 1 and 2 fill their third row with "xxxxxx".
const std::array<Palette, kCount> &All()
{
    // Palettes 3 to 11: two hue families in ten shades from light to dark, then four accents of
    // each with an empty cell after each four (palette 11: a third family instead).
    // Three rows of ten, as the picker shows them.
    // clang-format off
    static const std::array<Palette, kCount> palettes{{
        {{ // 0
         "AAAAAA", "F3AEB6", "FBE1B1", "FEF6B3", "F2FEB3", "BDFCDB", "B5E2FC", "ABB4F9", "ABCBE1", "F3AEE5",
         "545454", "ED6270", "F7C569", "FDED70", "E4FD72", "89FBB9", "72C4FA", "5569F6", "5CA0CB", "EC64CD",
         "000000", "EB3331", "F3A93C", "FCE54D", "D7FC51", "75FA97", "47A9F8", "0029F5", "3179B2", "EA37B6"}},
        {{ // 1
         "55efc4", "81ecec", "74b9ff", "a29bfe", "dfe6e9", "ffeaa7", "fab1a0", "ff7675", "fd79a8", "636e72",
         "00b894", "00cec9", "0984e3", "6c5ce7", "b2bec3", "fdcb6e", "e17055", "d63031", "e84393", "2d3436",
         "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx"}},
        {{ // 2
         "1abc9c", "2ecc71", "3498db", "9b59b6", "34495e", "f1c40f", "e67e22", "e74c3c", "ecf0f1", "95a5a6",
         "16a085", "27ae60", "2980b9", "8e44ad", "2c3e50", "f39c12", "d35400", "c0392b", "bdc3c7", "7f8c8d",
         "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx"}},
        {{ // 3
         "FFEBEE", "ffcdd2", "ef9a9a", "e57373", "ef5350", "F44336", "e53935", "d32f2f", "c62828", "b71c1c",
         "fce4ec", "f8bbd0", "f48fb1", "f06292", "ec407a", "e91e63", "d81b60", "c2185b", "ad1457", "880e4f",
         "FF8A80", "ff5252", "ff1744", "d50000", "xxxxxx", "ff80ab", "ff4081", "f50057", "c51162", "xxxxxx"}},
        {{ // 4
         "f3e5f5", "e1bee7", "ce93d8", "ba68c8", "ab47bc", "9c27b0", "8e24aa", "7b1fa2", "6a1b9a", "4a148c",
         "ede7f6", "d1c4e9", "b39ddb", "9575cd", "7e57c2", "673ab7", "5e35b1", "512da8", "4527a0", "311b92",
         "ea80fc", "e040fb", "d500f9", "aa00ff", "xxxxxx", "b388ff", "7c4dff", "651fff", "6200ea", "xxxxxx"}},
        {{ // 5
         "e3f2fd", "bbdefb", "90caf9", "64b5f6", "42a5f5", "2196f3", "1e88e5", "1976d2", "1565c0", "0d47a1",
         "e1f5fe", "b3e5fc", "81d4fa", "4fc3f7", "29b6f6", "03a9f4", "039be5", "0288d1", "0277bd", "01579b",
         "82b1ff", "448aff", "2979ff", "2962ff", "xxxxxx", "80d8ff", "40c4ff", "00b0ff", "0091ea", "xxxxxx"}},
        {{ // 6
         "e8f5e9", "c8e6c9", "a5d6a7", "81c784", "66bb6a", "4caf50", "43a047", "388e3c", "2e7d32", "1b5e20",
         "f1f8e9", "dcedc8", "c5e1a5", "aed581", "9ccc65", "8bc34a", "7cb342", "689f38", "558b2f", "33691e",
         "b9f6ca", "69f0ae", "00e676", "00c853", "xxxxxx", "ccff90", "b2ff59", "76ff03", "64dd17", "xxxxxx"}},
        {{ // 7
         "fffde7", "fff9c4", "fff59d", "fff176", "ffee58", "ffeb3b", "fdd835", "fbc02d", "f9a825", "f57f17",
         "fff8e1", "ffecb3", "ffe082", "ffd54f", "ffca28", "ffc107", "ffb300", "ffa000", "ff8f00", "ff6f00",
         "ffff8d", "ffff00", "ffea00", "ffd600", "xxxxxx", "ffe57f", "ffd740", "ffc400", "ffab00", "xxxxxx"}},
        {{ // 8
         "fff3e0", "ffe0b2", "ffcc80", "ffb74d", "ffa726", "ff9800", "fb8c00", "f57c00", "ef6c00", "e65100",
         "fbe9e7", "ffccbc", "ffab91", "ff8a65", "ff7043", "ff5722", "f4511e", "e64a19", "d84315", "bf360c",
         "ffd180", "ffab40", "ff9100", "ff6d00", "xxxxxx", "ff9e80", "ff6e40", "ff3d00", "dd2c00", "xxxxxx"}},
        {{ // 9
         "e0f7fa", "b2ebf2", "80deea", "4dd0e1", "26c6da", "00bcd4", "00acc1", "0097a7", "00838f", "006064",
         "e0f2f1", "b2dfdb", "80cbc4", "4db6ac", "26a69a", "009688", "00897b", "00796b", "00695c", "004d40",
         "84ffff", "18ffff", "00e5ff", "00b8d4", "xxxxxx", "a7ffeb", "64ffda", "1de9b6", "00bfa5", "xxxxxx"}},
        {{ // 10
         "e8eaf6", "c5cae9", "9fa8da", "7986cb", "5c6bc0", "3f51b5", "3949ab", "303f9f", "283593", "1a237e",
         "f9fbe7", "f0f4c3", "e6ee9c", "dce775", "d4e157", "cddc39", "c0ca33", "afb42b", "9e9d24", "827717",
         "8c9eff", "536dfe", "3d5afe", "304ffe", "xxxxxx", "f4ff81", "eeff41", "c6ff00", "aeea00", "xxxxxx"}},
        {{ // 11
         "efebe9", "d7ccc8", "bcaaa4", "a1887f", "8d6e63", "795548", "6d4c41", "5d4037", "4e342e", "3e2723",
         "fafafa", "f5f5f5", "eeeeee", "e0e0e0", "bdbdbd", "9e9e9e", "757575", "616161", "424242", "212121",
         "eceff1", "cfd8dc", "b0bec5", "90a4ae", "78909c", "607d8b", "546e7a", "455a64", "37474f", "263238"}},
    }};
    // clang-format on
    return palettes;
}

Color HexToColor(const QString &text)
{
    // The "#" is added only if the text has none at all. "3498db" becomes "#3498db", while
    // "34#98db" is left alone and fails the test of the first character below.
    const QString hex = text.contains(u'#') ? text : QStringLiteral("#") + text;
    // The length includes the "#", so a short form such as "#abc" is turned down. Testing it first
    // also keeps hex[0] within the text when that is empty.
    if (hex.size() != 7 || hex[0] != u'#')
        return Color::clear();
    // Six hexadecimal digits and nothing else: no sign, no spaces.
    for (qsizetype i = 1; i < hex.size(); ++i) {
        const char16_t ch = hex[i].unicode();
        // toUInt alone is not strict enough: in base 16 it also takes a "0x" prefix, so "0x12ab"
        // would pass as a colour.
        if (!((ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F')))
            return Color::clear();
    }
    // Cannot fail after the loop, so no success flag is asked for. For "3498db" the bytes are 0x34
    // = 52, 0x98 = 152 and 0xdb = 219, which give about 0.204, 0.596 and 0.859. The alpha of 1 is
    // what sets black, "000000", apart from the clear result.
    const uint rgb = hex.mid(1).toUInt(nullptr, 16);
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
            1.0f};
}

Color Swatch(int palette, int entry)
{
    // The array's operator[] checks no bounds, and the casts to size_t would turn -1 into a huge
    // index. Swatch(3, 23) is "d50000", Swatch(3, 24) an empty cell and Swatch(3, 30) out of
    // range; the last two both give clear.
    if (palette < 0 || palette >= kCount || entry < 0 || entry >= kSwatches)
        return Color::clear();
    return HexToColor(QString::fromLatin1(All()[size_t(palette)][size_t(entry)]));
}

} // namespace relmap::ColorPalettes
