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

// The parts of a record a change can touch, as bits, so that a consumer redraws only what they affect.
namespace RecordField {
enum : unsigned {
    Label = 1u << 0,   // name, nickname: the node's texts and so its size
    Memo = 1u << 1,    // shown only in the dialog
    Picture = 1u << 2, // the node's picture and so its size
    Look = 1u << 3,    // colours, frame, shape, layout, scale
    Links = 1u << 4,   // family links, a relation's ends, a group's members
    Line = 1u << 5,    // how a relation's or group's lines are drawn
    All = (1u << 6) - 1,
};
} // namespace RecordField

// Which of those differ between two records of one kind (All for records of different kinds).
unsigned ChangedFields(const NodeRecord &before, const NodeRecord &after);

} // namespace relmap
