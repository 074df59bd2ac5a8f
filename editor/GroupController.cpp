#include "editor/GroupController.h"

#include "editor/Common.h"
#include "editor/DiagramEdits.h"

namespace relmap {

const Group &GroupController::group() const
{
    static const Group none;
    const auto *r = static_cast<const Group *>(
        mirrored([](const DiagramDocument &d, RowKey key) -> const void * { return d.groupByKey(key); }));
    return r ? *r : none;
}

LabelNodeLook GroupController::look() const
{
    return LabelNodeLook::Of(group(), _common ? _common->defaultNoImage : nullptr);
}

} // namespace relmap
