/*
 * Repairs the character maps inside a finished PDF so that copied text yields ordinary ideographs
 * instead of radicals. The entry point collects the objects that fonts refer to as their ToUnicode
 * map, finds each one's stream and passes it through a line-by-line pass over the map. Each
 * replacement writes as many bytes as it removes, and the rest relies on that: positions already
 * found stay valid, and so do the offsets recorded in the PDF.
 */
#include "share/PdfTextLayer.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <cctype>
#include <vector>

namespace relmap {

namespace {

// The unified ideograph a radical stands for, or the code point itself.
char16_t ideographOf(char16_t unit)
{
    // These are the blocks for CJK radicals and Kangxi radicals; code units outside them are
    // returned untouched.
    const bool radical = (unit >= 0x2E80 && unit <= 0x2EFF) || (unit >= 0x2F00 && unit <= 0x2FDF);
    if (!radical)
        return unit;
    // Compatibility normalization turns U+2F00 into U+4E00, for instance. A radical without such a
    // mapping normalizes to itself and stays.
    const QString folded = QString(QChar(unit)).normalized(QString::NormalizationForm_KC);
    return folded.size() == 1 ? folded[0].unicode() : unit;
}

// Rewrites a "<XXXX>" destination token at pos in place when it names a radical.
void mendToken(QByteArray &stream, qsizetype pos)
{
    bool ok = false;
    const uint unit = QByteArrayView(stream).sliced(pos + 1, 4).toUInt(&ok, 16);
    if (!ok)
        return;
    const char16_t mended = ideographOf(char16_t(unit));
    // Padding to four digits keeps the token's length, whatever the value.
    if (mended != unit)
        stream.replace(pos + 1, 4, QByteArray::number(mended, 16).toUpper().rightJustified(4, '0'));
}

// A four-digit hex token "<XXXX>" at pos.
bool isToken(const QByteArray &s, qsizetype pos)
{
    // Six bytes are needed, from pos to pos + 5. A longer destination, such as a surrogate pair in
    // eight digits, has no closing bracket there and is passed over.
    if (pos + 5 >= s.size() || s[pos] != '<' || s[pos + 5] != '>')
        return false;
    for (qsizetype i = pos + 1; i < pos + 5; ++i)
        if (!std::isxdigit(uchar(s[i])))
            return false;
    return true;
}

// The destinations in one ToUnicode stream: the second token of a bfchar line, the array items or
// the single destination of a one-code bfrange line.
void mendCMap(QByteArray &stream)
{
    enum class Section { None, Char, Range } section = Section::None;
    qsizetype start = 0;
    while (start < stream.size()) {
        qsizetype end = stream.indexOf('\n', start);
        if (end < 0)
            end = stream.size();
        // The line is a view into the stream, so the checks that use it all come before a token is
        // rewritten.
        const QByteArrayView line = QByteArrayView(stream).sliced(start, end - start).trimmed();
        if (line.endsWith("beginbfchar"))
            section = Section::Char;
        else if (line.endsWith("beginbfrange"))
            section = Section::Range;
        else if (line.startsWith("endbf"))
            section = Section::None;
        else if (section != Section::None) {
            std::vector<qsizetype> tokens;
            for (qsizetype i = start; i < end; ++i)
                if (isToken(stream, i))
                    tokens.push_back(i);
            const bool array = line.contains('[');
            // A line "<0003> <0003> <2F00>" in a range section covers one code and is mended. In
            // "<0003> <0005> <2F00>" the later codes count up from the destination, so changing it
            // would shift them too; such a line is left alone.
            if (section == Section::Char && tokens.size() == 2)
                mendToken(stream, tokens[1]);
            else if (section == Section::Range && array)
                for (size_t i = 2; i < tokens.size(); ++i)
                    mendToken(stream, tokens[i]);
            else if (section == Section::Range && tokens.size() == 3 &&
                     QByteArrayView(stream).sliced(tokens[0], 6) ==
                         QByteArrayView(stream).sliced(tokens[1], 6))
                mendToken(stream, tokens[2]);
        }
        start = end + 1;
    }
}

} // namespace

QByteArray MendPdfTextLayer(QByteArray pdf)
{
    // A set, because several fonts may refer to the same map.
    QSet<QByteArray> objects;
    const QByteArray key("/ToUnicode ");
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
        qsizetype end = at + key.size();
        while (end < pdf.size() && std::isdigit(uchar(pdf[end])))
            ++end;
        if (end > at + key.size())
            objects.insert(pdf.mid(at + key.size(), end - at - key.size()));
    }
    for (const QByteArray &number : objects) {
        // The leading line break keeps object 12 from matching inside "112 0 obj".
        const qsizetype object = pdf.indexOf("\n" + number + " 0 obj");
        if (object < 0)
            continue;
        qsizetype data = pdf.indexOf("stream", object);
        const qsizetype objectEnd = pdf.indexOf("endobj", object);
        // A stream that begins after this object's end belongs to another object.
        if (data < 0 || (objectEnd >= 0 && data > objectEnd))
            continue;
        // Steps over the word "stream" and the line break behind it to the first byte of data.
        data += 6;
        while (data < pdf.size() && (pdf[data] == '\r' || pdf[data] == '\n'))
            ++data;
        const qsizetype dataEnd = pdf.indexOf("endstream", data);
        if (dataEnd < 0)
            continue;
        QByteArray stream = pdf.mid(data, dataEnd - data);
        if (!stream.contains("begincmap"))
            continue; // compressed or not a map we know: left alone
        mendCMap(stream);
        pdf.replace(data, stream.size(), stream);
    }
    return pdf;
}

} // namespace relmap
