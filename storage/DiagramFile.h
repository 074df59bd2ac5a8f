#pragma once

#include "model/Diagram.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace relmap {

// A diagram in a file of its own: either a stored diagram record (with its diagram text in
// "DiagramJson") or a bare diagram text.
class DiagramFile
{
public:
    // Files beyond this are refused before they are parsed.
    static constexpr qint64 kMaxBytes = 256LL * 1024 * 1024;

    // A new entry from the file's bytes. A bare diagram text gives a new entry named after its title.
    // Either way the diagram text must read, pictures included; none (with error) otherwise.
    static std::optional<Diagram> Read(const QByteArray &bytes, QString *error);
    // The content check Read applies, for other callers: the text reads and its pictures decode.
    static bool CheckDiagramText(const QString &text, QString *error);
};

} // namespace relmap
