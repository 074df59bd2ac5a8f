/*
 * Draws the look of a relation or group into its layer by showing either the labelled frame or the
 * picture. Nothing is remembered between calls: Render and ApplySelection each find the parts by
 * name again and skip a layer or part that is missing.
 */
#include "editor/LabelNodeLook.h"

#include "editor/NodeParts.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/VectorShape.h"
#include "pictures/TextureHelper.h"

namespace relmap {

// A number outside the three cases gives None, so Of leaves imageOnly false and Render shows the
// labelled frame.
LabelNodeLook::PicturePlace LabelNodeLook::PlaceOf(int displayType)
{
    switch (displayType) {
    case int(RelationDisplayType::ImageOnly):
        return PicturePlace::Alone;
    case int(RelationDisplayType::ImageAndString):
        return PicturePlace::Above;
    case int(RelationDisplayType::StringAndImage):
        return PicturePlace::Below;
    default:
        return PicturePlace::None;
    }
}

void LabelNodeLook::Render(GameObject *layer) const
{
    if (!layer)
        return;
    GameObject *frame = layer->Find(QStringLiteral("ObjectFrame"));
    GameObject *image = layer->Find(QStringLiteral("Image"));
    if (frame) {
        // Above and Below count as not imageOnly too, so Render leaves their picture hidden; it
        // has to be activated after this call.
        frame->SetActive(!imageOnly);
        if (VectorShape *shape = NodeParts::Shape(frame))
            shape->SetColor(backColor);
        GameObject *label = frame->Find(QStringLiteral("Label"));
        NodeParts::SetVertical(frame, label, vertical);
        if (Text *text = NodeParts::Label(label)) {
            text->SetText(name);
            text->SetColor(foreColor);
        }
    }
    if (image) {
        image->SetActive(imageOnly);
        if (VectorShape *shape = NodeParts::Shape(image)) {
            shape->SetFillTexture(picture);
            TextureHelper::UpdateShapeImageType(shape, int(imageType), 15);
        }
    }
}

void LabelNodeLook::ApplySelection(GameObject *layer, bool selected, float displayScale) const
{
    if (!layer)
        return;
    for (const QString &part : {QStringLiteral("ObjectFrame"), QStringLiteral("Image")}) {
        // Only a square picture gets sharp corners; the frame stays rounded whatever the image
        // type.
        const bool picturePart = part == QLatin1String("Image");
        NodeParts::ApplyOutline(NodeParts::Shape(layer->Find(part)),
                                {selected, isFrame, frameColor, picturePart && imageType == ImageType::Square,
                                 objectScale, displayScale});
    }
}

} // namespace relmap
