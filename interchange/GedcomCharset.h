#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace relmap::gedcom {

// The character sets a GEDCOM file may be written in.
enum class Charset { Utf8, Utf16LE, Utf16BE, Ascii, Ansel, Ansi, Cp437, Cp850, MacRoman };

// The file's lines as text, without line ends. Blank lines are kept so that numbers stay true.
struct DecodedLines
{
    Charset charset = Charset::Utf8;
    QStringList lines;
};

// Reads a file's bytes as lines of text. The character set comes from a byte-order mark, else from
// the header's CHAR line (an absent one means ANSEL, the 5.5.1 default, unless the bytes are valid
// UTF-8). A line longer than maxLineBytes or a byte sequence that is not valid in the file's character
// set stops the read: none, with an error naming the line.
// Progress, when given, hears how far the decoding got (0 to 1) every few thousand lines; false from
// it stops the read, which then gives none.
std::optional<DecodedLines> DecodeLines(const QByteArray &bytes, qsizetype maxLineBytes, QString *error,
                                        const std::function<bool(double done)> &progress = {});

// ANSEL (ANSI Z39.47 with the GEDCOM additions) to Unicode, composed (NFC). Combining diacritics
// stand before the letter they mark. False when a byte has no meaning in ANSEL.
bool DecodeAnsel(const QByteArray &line, QString *text);

QString CharsetName(Charset charset);

} // namespace relmap::gedcom
