#pragma once

#include "model/MyDiagram.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace relmap {

// The diagram text: one JSON object written compactly with members in the records' declaration
// orders, read by name with absent members at zero values.
class DiagramText
{
public:
    static QString Write(const MyDiagram &diagram);
    // The same as UTF-8, for a long write on a worker that frees the records before the text is
    // made UTF-16: progress hears how far it got (0 to 1) every thousand records; false from it
    // stops the write, which then gives none.
    static std::optional<std::string> WriteUtf8(const MyDiagram &diagram,
                                                const std::function<bool(double done)> &progress);
    // False with a message when the text is not JSON, not an object, or a member has the wrong form.
    static bool Read(const QString &text, MyDiagram *diagram, QString *error);
    // The same read through nlohmann's tree, a character at a time: Read gives what this gives, and
    // falls back on it for the texts its own parser refuses.
    static bool ReadWithTree(const QString &text, MyDiagram *diagram, QString *error);
};

} // namespace relmap
