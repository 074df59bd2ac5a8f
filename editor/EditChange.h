#pragma once

#include "model/NodeRecord.h"

#include <QString>

#include <vector>

namespace relmap {

// What one edit did to the diagram, so that nodes, lines and dialogs redraw only what it touched.
struct EditChange
{
    enum class What {
        Added,    // the node exists now
        Removed,  // the node is gone
        Record,   // the node's record was replaced
        Moved,    // the node's position changed
        Settings, // the diagram's settings or its list entry changed: every node and line may look new
    };
    What what = What::Record;
    NodeKind kind = NodeKind::Person;
    QString id; // the node's; empty for Settings
    // For Record, the RecordField bits that changed; every part may have for the others.
    unsigned fields = RecordField::All;

    bool operator==(const EditChange &) const = default;
};

using EditChanges = std::vector<EditChange>;

} // namespace relmap
