/*
 * Creates the shapes and texts that node templates are built from, and later sets their outline
 * and reading direction. Shape and Label return null for a missing object or component, and
 * ApplyOutline and SetVertical accept that.
 */
#include "editor/NodeParts.h"

#include "editor/PersonController.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/VectorShape.h"

namespace relmap {

namespace {
// Characters of a vertical label follow each other a little tighter than lines of text do.
constexpr qreal kVerticalSpacing = 0.8;
} // namespace

VectorShape *NodeParts::AddShape(GameObject *o, Color fill)
{
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle, fill);
    shape->SetRaycastTarget(false);
    shape->SetCachedWhole(true);
    return shape;
}

Text *NodeParts::AddText(GameObject *o, qreal fontSize, bool bold)
{
    auto *text = o->AddComponent<Text>(QString(), fontSize);
    text->SetBold(bold);
    text->SetWrap(false);
    text->SetAlignment(Qt::AlignCenter);
    text->SetFitWidth(true, fontSize / 3);
    text->SetCachedWhole(true);
    return text;
}

VectorShape *NodeParts::Shape(GameObject *o)
{
    return o ? o->GetComponent<VectorShape>() : nullptr;
}

Text *NodeParts::Label(GameObject *o)
{
    return o ? o->GetComponent<Text>() : nullptr;
}

void NodeParts::ApplyOutline(VectorShape *shape, const Outline &o)
{
    if (!shape)
        return;
    // Selection wins over the record's frame and ignores the node's size. A framed node of scale 2
    // at zoom 0.5 gets 2 * 8 * 0.5 = 8; width 0 means no outline.
    shape->SetOutline(o.selected ? PersonController::kSelectedOutline : o.frameColor,
                      o.selected ? o.zoom * 8 : (o.framed ? o.objectScale * 8 * o.zoom : 0));
    shape->SetRoundness(o.sharp ? 0 : o.objectScale * 15 * o.zoom);
}

void NodeParts::SetVertical(GameObject *frame, GameObject *label, bool vertical)
{
    if (frame)
        frame->SetLocalRotation(vertical ? -90 : 0);
    Text *text = Label(label);
    // The size swap below is a toggle, so repeating it for an unchanged direction would turn the
    // rect back.
    if (!text || text->vertical() == vertical)
        return;
    QSizeF size = label->size();
    // A 224 by 70 label becomes 70 by 224, which lets its characters grow to 70 * 0.9 = 63.
    size.transpose();
    label->SetSize(size);
    label->SetLocalRotation(vertical ? 90 : 0);
    text->SetVertical(vertical);
    text->SetFitWidth(!vertical, text->fontSize() / 3);
    // Upright characters as large as the label is wide, as many as its length holds.
    text->SetAutoSize(vertical, 4, size.width() * 0.9);
    text->SetLineSpacing(vertical ? kVerticalSpacing : 1.0);
}

} // namespace relmap
