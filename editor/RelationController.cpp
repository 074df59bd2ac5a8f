#include "editor/RelationController.h"

#include "editor/Common.h"
#include "editor/DiagramEdits.h"

namespace relmap {

const Relation &RelationController::relation() const
{
    static const Relation none;
    const DiagramDocument *d = document();
    const Relation *r = d ? d->relationByKey(row()) : nullptr;
    return r ? *r : none;
}

LabelNodeLook RelationController::look() const
{
    return LabelNodeLook::Of(relation(), _common ? _common->defaultNoImage : nullptr);
}

} // namespace relmap
