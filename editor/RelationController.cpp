/*
 * Supplies the shared label node code with the mirrored relation: relation() finds the record, or
 * an empty one, and look() turns it into what is drawn.
 */
#include "editor/RelationController.h"

#include "editor/Common.h"
#include "editor/DiagramEdits.h"

namespace relmap {

const Relation &RelationController::relation() const
{
    static const Relation none;
    const auto *r = static_cast<const Relation *>(
        mirrored([](const DiagramDocument &d, RowKey key) -> const void * { return d.relationByKey(key); }));
    return r ? *r : none;
}

LabelNodeLook RelationController::look() const
{
    return LabelNodeLook::Of(relation(), _common ? _common->defaultNoImage : nullptr);
}

} // namespace relmap
