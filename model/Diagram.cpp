/*
 * Makes blank diagram entries and copies of existing ones; a copy takes every member and then
 * replaces what has to be its own, the identifier first.
 */
#include "model/Diagram.h"

#include "model/Identifier.h"
#include "model/JsonHelper.h"
#include "platform/Localization.h"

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

Diagram Diagram::UserCopy() const
{
    Diagram copy = DeepCopy();
    // An unnamed source passes the "NoName" text into the pattern, never an empty name.
    copy.Name = Localization::Text(QStringLiteral("CopyName"))
                    .arg(Name.isEmpty() ? Localization::Text(QStringLiteral("NoName")) : Name);
    return copy;
}

} // namespace relmap
