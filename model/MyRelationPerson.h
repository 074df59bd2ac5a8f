#pragma once

#include "model/Enumerations.h"

#include <QString>

namespace relmap {

// One end of a relation in the diagram text.
struct MyRelationPerson
{
    QString PersonID;
    relmap::ArrowType ArrowType = relmap::ArrowType::Nothing;

    friend bool operator==(const MyRelationPerson &, const MyRelationPerson &) = default;
};

} // namespace relmap
