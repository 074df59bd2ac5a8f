#include "model/Diagram.h"

#include "model/Identifier.h"
#include "model/JsonHelper.h"

namespace relmap {

Diagram::Diagram()
    : ID(NewIdentifier()), DiagramJson(JsonHelper::GenerateNewJson()), Language(CurrentSystemLanguage())
{
}

Diagram Diagram::DeepCopy() const
{
    Diagram copy = *this;
    copy.ID = NewIdentifier();
    return copy;
}

} // namespace relmap
