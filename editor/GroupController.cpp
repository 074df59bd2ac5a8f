#include "editor/GroupController.h"

#include "editor/Common.h"
#include "editor/DiagramEdits.h"

namespace relmap {

const Group &GroupController::group() const
{
    static const Group none;
    const DiagramDocument *d = document();
    const Group *r = d ? d->groupByKey(row()) : nullptr;
    return r ? *r : none;
}

LabelNodeLook GroupController::look() const
{
    return LabelNodeLook::Of(group(), _common ? _common->defaultNoImage : nullptr);
}

} // namespace relmap
