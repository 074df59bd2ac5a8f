/*
 * Makes a fresh look from the group record on each call.
 */
#include "editor/GroupController.h"

#include "editor/Common.h"

namespace relmap {

LabelNodeLook GroupController::look() const
{
    return LabelNodeLook::Of(group, _common ? _common->defaultNoImage : nullptr);
}

} // namespace relmap
