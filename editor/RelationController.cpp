/*
 * Builds a relation node's look from its own data and Common's default picture.
 */
#include "editor/RelationController.h"

#include "editor/Common.h"

namespace relmap {

LabelNodeLook RelationController::look() const
{
    return LabelNodeLook::Of(relation, _common ? _common->defaultNoImage : nullptr);
}

} // namespace relmap
