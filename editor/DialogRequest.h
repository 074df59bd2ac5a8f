#pragma once

#include "core/Color.h"
#include "model/NodeRecord.h"

#include <QString>

namespace relmap {

// What a dialog is opened for: a node by kind and id (none for the diagram's own dialogs), whether
// the node was just made, and the colour a picker starts from. Handed to the dialog as it is made;
// nothing of it outlives the call.
struct DialogRequest
{
    NodeKind kind = NodeKind::Person;
    QString id;
    bool isNew = false;
    Color color;
};

} // namespace relmap
