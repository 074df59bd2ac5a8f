#pragma once

#include "model/Group.h"
#include "model/Person.h"
#include "model/Relation.h"

#include <QString>

#include <variant>

namespace relmap {

enum class NodeKind { Person, Relation, Group };

// The record of one node of any kind; its index is its NodeKind.
using NodeRecord = std::variant<Person, Relation, Group>;
NodeKind KindOf(const NodeRecord &record);
const QString &IdOf(const NodeRecord &record);

} // namespace relmap
