#pragma once

#include "engine/Component.h"

#include <functional>

namespace relmap {

class GameObject;

// The gallery's viewer panel (child "Background" of the object tagged "ImageViewer"): a tap on the
// picture or on Close closes it and hides the banner (Download is wired by the row that opened it);
// the link button opens the link only when there is one.
// Every frame the description box takes the height its text needs plus 40.
class ImageViewerController : public Component
{
public:
    static constexpr qreal kDetailPadding = 40;

    std::function<void(bool shown)> showBanner;
    std::function<void(const QString &link)> openLink;
    void Image_OnClick();
    void Link_OnClick();
    void Update() override;
};

} // namespace relmap
