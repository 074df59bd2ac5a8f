#pragma once

#include "interchange/GedcomDocument.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace relmap::gedcom {

// Told from the working thread how far a long read or import got (0 to 1); false stops the work,
// which then gives none.
using Progress = std::function<bool(double done)>;

// Reads the line structure of a GEDCOM file: levels, cross-reference ids, tags, values, CONC and
// CONT, in any of the character sets of GedcomCharset.h.
class GedcomReader
{
public:
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
    static constexpr qsizetype kMaxLineBytes = 1024 * 1024;

    // None with an error naming the line when the file as a whole cannot be read (too large, not
    // text in its character set, a line too long, no header). A record with a broken line (no level,
    // a level that jumps, no tag) is left out and named in Document::skipped; the others are read.
    // Progress runs from 0 to `share` of the whole.
    static std::optional<Document> Read(const QByteArray &bytes, QString *error, const Progress &progress = {},
                                        double share = 1);

    // Whether the bytes begin like a GEDCOM file ("0 HEAD" after an optional byte-order mark).
    static bool LooksLikeGedcom(const QByteArray &bytes);
};

} // namespace relmap::gedcom
