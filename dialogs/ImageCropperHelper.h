#pragma once

#include "core/Texture2D.h"
#include "dialogs/PickerEvent.h"
#include "engine/Component.h"

namespace relmap {

class GameObject;

// Lets the user cut a part out of a picture in the on-screen cropper, with the cut-out's
// width / height kept between two ratios (given in either order). Sits on a dialog's canvas; the
// cut-out, at the pixel size of the selection, goes to the one listener of OnLoadedImage. A cancel
// delivers nothing; a second Crop while the cropper shows is ignored.
class ImageCropperHelper : public Component
{
public:
    PickerEvent<TexturePtr> OnLoadedImage;

    void Crop(TexturePtr originalImage, double minAspectRatio, double maxAspectRatio);
    bool isShowing() const;
    // The cropper's root while it shows.
    GameObject *dialog() const { return isShowing() ? m_dialog : nullptr; }

    void OnDestroy() override;

    TexturePtr _originalImage;
    double _minAspectRatio = 1, _maxAspectRatio = 1;

private:
    void open();
    void finish(bool confirmed);

    GameObject *m_dialog = nullptr;
    bool m_opening = false;
};

} // namespace relmap
