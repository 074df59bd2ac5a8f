#include "editor/LabelNodeLook.h"

#include "editor/NodeShape.h"
#include "editor/NodeText.h"
#include "editor/PersonController.h"
#include "editor/ShapeForImageType.h"
#include "engine/GameObject.h"

namespace relmap {

void LabelNodeLook::Render(GameObject *layer) const
{
    if (!layer)
        return;
    GameObject *frame = layer->Find(QStringLiteral("ObjectFrame"));
    GameObject *image = layer->Find(QStringLiteral("Image"));
    if (frame) {
        frame->SetActive(!imageOnly);
        frame->SetLocalRotation(vertical ? -90 : 0);
        if (auto *shape = frame->GetComponent<NodeShape>())
            shape->SetFillColor(backColor);
        if (GameObject *label = frame->Find(QStringLiteral("Label")))
            if (auto *text = label->GetComponent<NodeText>()) {
                text->SetText(name);
                text->SetColor(foreColor);
                text->SetVertical(vertical);
            }
    }
    if (image) {
        image->SetActive(imageOnly);
        if (auto *shape = image->GetComponent<NodeShape>()) {
            shape->SetTexture(picture);
            ApplyShapeForImageType(*shape, imageType, 15);
        }
    }
}

void LabelNodeLook::ApplySelection(GameObject *layer, bool selected, float displayScale) const
{
    if (!layer)
        return;
    for (const QString &part : {QStringLiteral("ObjectFrame"), QStringLiteral("Image")}) {
        GameObject *o = layer->Find(part);
        NodeShape *shape = o ? o->GetComponent<NodeShape>() : nullptr;
        if (!shape)
            continue;
        shape->SetOutlineColor(selected ? PersonController::kSelectedOutline : frameColor);
        shape->SetOutlineSize(selected ? displayScale * 8 : (isFrame ? objectScale * 8 * displayScale : 0));
        if (!(part == QLatin1String("Image") && imageType == ImageType::Square))
            shape->SetRoundness(objectScale * 15 * displayScale);
    }
}

} // namespace relmap
