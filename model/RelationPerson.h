#pragma once

#include "model/Enumerations.h"

#include <QString>

namespace relmap {

// One end of a relation.
struct RelationPerson
{
    QString PersonID;
    // Used only while the relation's IsEachArrow is true.
    relmap::ArrowType ArrowType = relmap::ArrowType::Nothing;

    friend bool operator==(const RelationPerson &, const RelationPerson &) = default;
};

} // namespace relmap
