/*
 * Creates diagram entries with a fresh identifier and the blank text, and copies entries so that
 * identifier and text are the copy's own.
 */
#include "model/Diagram.h"

#include "model/Identifier.h"
#include "model/JsonHelper.h"

namespace relmap {

Diagram::Diagram() : Diagram(CurrentSystemLanguage()) {}

Diagram::Diagram(SystemLanguage language)
    : ID(NewIdentifier()), DiagramJson(JsonHelper::GenerateNewJson()), Language(language)
{
}

Diagram Diagram::DeepCopy() const
{
    Diagram copy = *this;
    copy.ID = NewIdentifier();
    copy.DiagramJson.Detach();
    return copy;
}

} // namespace relmap
