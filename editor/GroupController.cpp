#include "editor/GroupController.h"

#include "editor/Common.h"

namespace relmap {

LabelNodeLook GroupController::look() const
{
    const Group &g = group;
    LabelNodeLook look;
    look.name = g.Name;
    look.picture = g.Picture ? g.Picture : (_common ? _common->defaultNoImage : nullptr);
    look.backColor = g.BackColor;
    look.foreColor = g.ForeColor;
    look.frameColor = g.FrameColor;
    look.isFrame = g.IsFrame;
    look.imageType = g.ImageType;
    look.imageOnly = g.DisplayType == GroupDisplayType::ImageOnly;
    look.vertical = g.DisplayType == GroupDisplayType::StringVertical;
    look.objectScale = g.ObjectScale;
    return look;
}

LabelNodeController::PicturePlace GroupController::picturePlace() const
{
    switch (group.DisplayType) {
    case GroupDisplayType::ImageOnly:
        return PicturePlace::Alone;
    case GroupDisplayType::ImageAndString:
        return PicturePlace::Above;
    default:
        return PicturePlace::None;
    }
}

} // namespace relmap
