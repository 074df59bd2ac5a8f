#include "editor/RelationController.h"

#include "editor/Common.h"

namespace relmap {

LabelNodeLook RelationController::look() const
{
    const Relation &r = relation;
    LabelNodeLook look;
    look.name = r.Name;
    look.picture = r.Picture ? r.Picture : (_common ? _common->defaultNoImage : nullptr);
    look.backColor = r.BackColor;
    look.foreColor = r.ForeColor;
    look.frameColor = r.FrameColor;
    look.isFrame = r.IsFrame;
    look.imageType = r.ImageType;
    look.imageOnly = r.DisplayType == RelationDisplayType::ImageOnly;
    look.vertical = r.DisplayType == RelationDisplayType::StringVertical;
    look.objectScale = r.ObjectScale;
    return look;
}

LabelNodeController::PicturePlace RelationController::picturePlace() const
{
    switch (relation.DisplayType) {
    case RelationDisplayType::ImageOnly:
        return PicturePlace::Alone;
    case RelationDisplayType::ImageAndString:
        return PicturePlace::Above;
    case RelationDisplayType::StringAndImage:
        return PicturePlace::Below;
    default:
        return PicturePlace::None;
    }
}

} // namespace relmap
