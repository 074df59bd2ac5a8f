#pragma once

#include "model/MyDiagram.h"

#include <QString>

namespace relmap {

// The diagram text: one JSON object written compactly with members in the records' declaration
// orders, read by name with absent members at zero values.
class DiagramText
{
public:
    static QString Write(const MyDiagram &diagram);
    // False with a message when the text is not JSON, not an object, or a member has the wrong form.
    static bool Read(const QString &text, MyDiagram *diagram, QString *error);
    // The same read through nlohmann's tree, a character at a time: Read gives what this gives, and
    // falls back on it for the texts its own parser refuses.
    static bool ReadWithTree(const QString &text, MyDiagram *diagram, QString *error);
};

} // namespace relmap
