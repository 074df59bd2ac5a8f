/*
 * Turns the raw bytes of a genealogy file into numbered lines of text. DecodeLines settles the
 * character set first, from the leading bytes or from the declaration that declaredCharset finds
 * and charsetByName maps, and cuts off a byte-order mark. Then splitLines walks the remaining
 * bytes and hands each line, as a view into the caller's buffer, to a callback that decodes and
 * checks it for that one character set. The first bad line, overlong line or refused progress call
 * ends the walk, and the lines gathered so far are dropped. The constant tables are the only
 * shared state.
 */
#include "interchange/GedcomCharset.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>

namespace relmap::gedcom {

namespace {

// ANSEL 0xA1..0xCF: spacing characters (0 = no character there).
constexpr std::array<char16_t, 0x2F> kAnselSpacing = {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7, // A1..A8
    0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,      0x02BB, // A9..B0
    0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA, 0x0131, // B1..B8
    0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0, 0x00B0, // B9..C0
    0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF, 0x20AC, // C1..C8
    0,      0,      0,      0,      0x0065, 0x006F, 0x00DF,         // C9..CF
};

// ANSEL 0xE0..0xFE: combining diacritics, written before the letter they belong to.
constexpr std::array<char16_t, 0x1F> kAnselCombining = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, // E0..E7
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310, // E8..EF
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326, // F0..F7
    0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313,         // F8..FE
};

// Windows-1252 0x80..0x9F; the five holes keep their C1 code points, as Windows reads them.
constexpr std::array<char16_t, 32> kCp1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The upper halves of the DOS and Macintosh code pages, 0x80..0xFF.
using UpperHalf = std::array<char16_t, 128>;
// Indexed by the byte minus 0x80. All 128 places are filled in each of the three tables, so
// decodeUpperHalf needs no failure result, unlike DecodeAnsel.
constexpr UpperHalf kCp437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
constexpr UpperHalf kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
constexpr UpperHalf kMacRoman = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// The number is filled in first: a percent sign and digit inside what is then not mistaken for a
// place marker, since no further arg call follows.
QString lineError(qsizetype number, const QString &what)
{
    return QStringLiteral("line %1: %2").arg(number).arg(what);
}

// One line's bytes (or UTF-16 code units as bytes) and its number from 1.
struct RawLine
{
    // A view into the bytes given to splitLines, not a copy, so it may not outlive them.
    QByteArrayView bytes;
    qsizetype number;
};

// Splits at CR, LF or CR LF, in units of unitSize bytes (2 for UTF-16) read in the given byte order.
template <typename Visit>
bool splitLines(QByteArrayView bytes, int unitSize, bool bigEndian, qsizetype maxLineBytes, Visit visit,
                QString *error)
{
    // Reads one whole unit. With two-byte units it also touches i + 1, so it may only be called
    // for i below end.
    auto unitAt = [&](qsizetype i) -> unsigned {
        if (unitSize == 1)
            return uchar(bytes[i]);
        const unsigned a = uchar(bytes[i]), b = uchar(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    // An odd last byte of UTF-16 is kept out of the walk and reported after it: 7 bytes give an
    // end of 6.
    const qsizetype end = bytes.size() - bytes.size() % unitSize;
    qsizetype start = 0, number = 1;
    for (qsizetype i = 0; i <= end; i += unitSize) {
        // A line end is imagined at the very end, so a last line without one goes through the same
        // code as the others.
        const unsigned unit = i < end ? unitAt(i) : '\n';
        if (unit != '\n' && unit != '\r')
            continue;
        // The limit counts bytes, so a UTF-16 line reaches it with half as many units. It is
        // tested before visit, so an overlong line is never decoded.
        if (i - start > maxLineBytes) {
            *error = lineError(number, QStringLiteral("the line is longer than %1 MB").arg(maxLineBytes >> 20));
            return false;
        }
        // The empty rest after a final line end is not a line: "a\n" gives one line, "a\n\n" gives
        // "a" and a blank one. An empty file still gives one blank line, because number is 1
        // there. When visit returns false it must have set the error itself.
        if (!(i == end && i == start && number > 1) && !visit(RawLine{bytes.sliced(start, i - start), number}))
            return false;
        // CR LF is one line end. Without this step the LF would count as a blank line of its own
        // and every later number would be too high.
        if (unit == '\r' && i + unitSize < end && unitAt(i + unitSize) == '\n')
            i += unitSize;
        start = i + unitSize;
        ++number;
    }
    // The walk has already moved number past the last line, hence the minus one. Coming last, this
    // error shows only when all whole units were accepted.
    if (bytes.size() % unitSize) {
        *error = lineError(number - 1, QStringLiteral("the file ends in the middle of a UTF-16 character"));
        return false;
    }
    return true;
}

// Each high surrogate must be followed directly by a low one, and a low one may not stand alone.
bool validUtf16(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            // Steps over the low half just checked; the next round would otherwise refuse it as
            // standing alone.
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// One byte gives exactly one UTF-16 unit, so the length is known beforehand and the loop
// overwrites the whole uninitialized string.
QString decodeUpperHalf(QByteArrayView line, const UpperHalf &upper)
{
    QString text(line.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : line) {
        const uchar b = uchar(byte);
        *out++ = QChar(b >= 0x80 ? upper[b - 0x80] : char16_t(b));
    }
    return text;
}

// Only 0x80..0x9F need the table, for the other bytes equal their code points: 0x80 becomes
// U+20AC, 0xE9 stays U+00E9.
QString decodeCp1252(QByteArrayView line)
{
    QString text(line.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : line) {
        const uchar b = uchar(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252[b - 0x80] : char16_t(b));
    }
    return text;
}

// The header's "1 CHAR" value and the "2 VERS" below it, read in ASCII before the character set is
// known.
struct DeclaredCharset
{
    // In upper case, as charsetByName compares it; empty when the header names no character set.
    QByteArray name;
    QByteArray version;
};

// Walks line by line from the top and stops as soon as the answer can no longer change: at the end
// of the header, or at the first line after the CHAR block.
DeclaredCharset declaredCharset(QByteArrayView bytes)
{
    DeclaredCharset declared;
    qsizetype start = 0;
    bool inHeader = false;
    bool inChar = false;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        // Folding the blanks lets indented or widely spaced lines match: "  1  CHAR  ansel"
        // becomes "1 CHAR ansel", and mid(7) leaves the name.
        const QByteArray line = bytes.sliced(start, end - start).toByteArray().simplified();
        if (line.startsWith("0 ")) {
            // A second level-0 line ends the header. If the first one is not "0 HEAD", the search
            // ends as well.
            if (inHeader)
                break;
            inHeader = line == "0 HEAD";
            if (!inHeader)
                break;
        } else if (line.startsWith("1 CHAR ")) {
            declared.name = line.mid(7).toUpper();
            // Only a VERS below CHAR counts. The header's GEDC block has a "2 VERS" too, which
            // would otherwise be taken for the character set's version.
            inChar = true;
        } else if (inChar && line.startsWith("2 VERS ")) {
            declared.version = line.mid(7).toUpper();
        } else if (inChar && !line.startsWith("2 ") && !line.startsWith("3 ") && !line.isEmpty()) {
            // The CHAR block is over. Blank lines do not end it, because each CR LF shows up here
            // as a line end followed by an empty line.
            break;
        }
        start = end + 1;
        // Gives up past the first 1,048,576 bytes, so a file whose header never ends is not
        // searched whole. What was found until then is returned.
        if (start > (1 << 20))
            break;
    }
    return declared;
}

// Compares whole names, already in upper case. No match gives none, on which DecodeLines refuses
// the file rather than guess.
std::optional<Charset> charsetByName(const DeclaredCharset &declared)
{
    const QByteArray &name = declared.name;
    // DOS programs write "IBMPC" for code page 437 and name 850 in the version when they used it.
    if (name == "IBMPC" || name == "IBM PC" || name == "IBM DOS" || name == "IBM_DOS" || name == "IBMDOS")
        return declared.version.contains("850") ? Charset::Cp850 : Charset::Cp437;
    if (name == "CP437" || name == "IBM437" || name == "IBM-437")
        return Charset::Cp437;
    if (name == "CP850" || name == "IBM850" || name == "IBM-850")
        return Charset::Cp850;
    if (name == "MACINTOSH" || name == "MACROMAN" || name == "MAC" || name == "MAC ROMAN")
        return Charset::MacRoman;
    if (name == "UTF-8" || name == "UTF8" || name == "UNICODE" || name == "UTF-16")
        return Charset::Utf8; // a UTF-16 file has a byte-order mark, so this one is 8-bit after all
    if (name == "ASCII" || name == "US-ASCII")
        return Charset::Ascii;
    if (name == "ANSEL")
        return Charset::Ansel;
    // ISO-8859-1 is read as Windows-1252 as well: they differ only at 0x80..0x9F, where the former
    // has nothing but control codes.
    if (name == "ANSI" || name == "WINDOWS-1252" || name == "CP1252" || name == "IBM WINDOWS" ||
        name == "IBM_WINDOWS" || name == "ISO-8859-1" || name == "LATIN1")
        return Charset::Ansi;
    return std::nullopt;
}

} // namespace

// Unicode wants a mark after its letter, ANSEL writes it before, so marks are held back until the
// next character is out. The bytes 0xE2 'e' give 'e' and U+0301, which composing turns into
// U+00E9.
bool DecodeAnsel(const QByteArray &line, QString *text)
{
    text->clear();
    text->reserve(line.size());
    // Several marks on one letter keep their order. Marks with no letter after them are put at the
    // end of the line.
    QString marks;
    bool composed = false;
    for (const char byte : line) {
        const uchar b = uchar(byte);
        // Zero means "no character". Bytes outside every range and the holes in both tables, such
        // as 0xAF, leave it so and are refused below.
        char16_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if (b >= 0xE0 && b <= 0xFE) {
            if (const char16_t mark = kAnselCombining[b - 0xE0]) {
                marks += QChar(mark);
                composed = true;
                continue;
            }
        } else if (b >= 0xA1 && b <= 0xCF) {
            c = kAnselSpacing[b - 0xA1];
        } else if (b == 0x8D) {
            c = 0x200D;
        } else if (b == 0x8E) {
            c = 0x200C;
        } else if (b == 0x88 || b == 0x89) {
            continue; // non-sorting markers have no Unicode form
        }
        // The text then holds only what came before the bad byte.
        if (!c)
            return false;
        *text += QChar(c);
        *text += marks;
        marks.clear();
    }
    *text += marks;
    // A line without marks has nothing to compose and is spared the normalizing pass.
    if (composed)
        *text = text->normalized(QString::NormalizationForm_C);
    return true;
}

// The switch has no default, so a compiler can warn when a new character set gets no name here.
QString CharsetName(Charset charset)
{
    switch (charset) {
    case Charset::Utf8:
        return QStringLiteral("UTF-8");
    case Charset::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case Charset::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case Charset::Ascii:
        return QStringLiteral("ASCII");
    case Charset::Ansel:
        return QStringLiteral("ANSEL");
    case Charset::Ansi:
        return QStringLiteral("ANSI");
    case Charset::Cp437:
        return QStringLiteral("IBMPC (code page 437)");
    case Charset::Cp850:
        return QStringLiteral("IBMPC (code page 850)");
    case Charset::MacRoman:
        return QStringLiteral("MACINTOSH");
    }
    return {};
}

std::optional<DecodedLines> DecodeLines(const QByteArray &bytes, qsizetype maxLineBytes, QString *error,
                                        const std::function<bool(double)> &progress)
{
    DecodedLines result;
    QByteArrayView body(bytes);
    if (body.startsWith("\xEF\xBB\xBF")) {
        body = body.sliced(3);
    } else if (body.startsWith("\xFF\xFE") || (body.size() >= 2 && body[0] == '0' && body[1] == '\0')) {
        // The first line starts with '0', so that digit next to a zero byte gives away UTF-16 and
        // its byte order even without a mark. In that case nothing is cut, because the first two
        // bytes are text.
        result.charset = Charset::Utf16LE;
        body = body.sliced(body[0] == '0' ? 0 : 2);
    } else if (body.startsWith("\xFE\xFF") || (body.size() >= 2 && body[0] == '\0' && body[1] == '0')) {
        result.charset = Charset::Utf16BE;
        body = body.sliced(body[0] == '\0' ? 0 : 2);
    } else {
        const DeclaredCharset declared = declaredCharset(body);
        const QByteArray &name = declared.name;
        if (name.isEmpty()) {
            // The whole body is tested, so a single bad byte anywhere turns the file to ANSEL.
            // Plain ASCII passes as UTF-8.
            result.charset = body.isValidUtf8() ? Charset::Utf8 : Charset::Ansel;
        } else if (const auto known = charsetByName(declared)) {
            // A file that says ASCII but has high bytes that are not UTF-8 keeps this value and
            // fails at its first such line.
            result.charset = *known;
            // Many programs write "ASCII" over Latin or UTF-8 text; valid UTF-8 is read as such.
            if (result.charset == Charset::Ascii && body.isValidUtf8() &&
                std::any_of(body.begin(), body.end(), [](char c) { return uchar(c) >= 0x80; }))
                result.charset = Charset::Utf8;
        } else {
            *error = QStringLiteral("the character set \"%1\" is not supported").arg(QString::fromLatin1(name));
            return std::nullopt;
        }
    }

    const bool utf16 = result.charset == Charset::Utf16LE || result.charset == Charset::Utf16BE;
    const bool bigEndian = result.charset == Charset::Utf16BE;
    const bool ok = splitLines(
        body, utf16 ? 2 : 1, bigEndian, maxLineBytes,
        [&](const RawLine &raw) {
            QString text;
            // Stays true for the single-byte code pages, where each byte has a character.
            bool valid = true;
            switch (result.charset) {
            case Charset::Utf8:
                valid = raw.bytes.isValidUtf8();
                text = QString::fromUtf8(raw.bytes);
                break;
            case Charset::Utf16LE:
            case Charset::Utf16BE: {
                // The byte count is even here, since splitLines cuts only between whole units.
                text.resize(raw.bytes.size() / 2);
                for (qsizetype i = 0; i < text.size(); ++i) {
                    const uchar a = uchar(raw.bytes[2 * i]), b = uchar(raw.bytes[2 * i + 1]);
                    text[i] = QChar(char16_t(bigEndian ? (a << 8 | b) : (b << 8 | a)));
                }
                valid = validUtf16(text);
                break;
            }
            case Charset::Ascii:
                for (const char c : raw.bytes)
                    valid = valid && uchar(c) < 0x80;
                text = QString::fromLatin1(raw.bytes);
                break;
            case Charset::Ansel:
                valid = DecodeAnsel(raw.bytes.toByteArray(), &text);
                break;
            case Charset::Ansi:
                text = decodeCp1252(raw.bytes);
                break;
            case Charset::Cp437:
                text = decodeUpperHalf(raw.bytes, kCp437);
                break;
            case Charset::Cp850:
                text = decodeUpperHalf(raw.bytes, kCp850);
                break;
            case Charset::MacRoman:
                text = decodeUpperHalf(raw.bytes, kMacRoman);
                break;
            }
            if (!valid) {
                *error = lineError(raw.number, QStringLiteral("the bytes are not valid %1 text")
                                                   .arg(CharsetName(result.charset)));
                return false;
            }
            // Asked on every 4096th line only. The share done is the line's distance from the
            // start of body, which works because raw.bytes points into it; the max keeps the
            // divisor above zero.
            if (progress && raw.number % 4096 == 0 &&
                !progress(double(raw.bytes.constData() - body.constData()) /
                          double(std::max<qsizetype>(1, body.size())))) {
                *error = QStringLiteral("the import was cancelled");
                return false;
            }
            // Each visited line adds one entry, blank or not, so line n stands at lines[n - 1].
            result.lines.push_back(std::move(text));
            return true;
        },
        error);
    if (!ok)
        return std::nullopt;
    return result;
}

} // namespace relmap::gedcom
