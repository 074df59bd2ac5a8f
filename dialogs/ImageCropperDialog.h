#pragma once

#include "core/Texture2D.h"
#include "editor/EditorTags.h"
#include "pictures/CropGeometry.h"

#include <functional>

namespace relmap {

class GameObject;
class ImageCropperView;

// The cropper's layer: the picture with its selection, the cut-out's size, cancel and OK. Root tagged
// "DialogImageCropper", card "ImageCropperCanvas", the picture on "Crop/Viewport".
namespace ImageCropperDialog {

// Above the node dialogs and the pickers, below the message box.
constexpr int kCropperOrder = 70;
inline const QString &kTag = EditorTags::DialogImageCropper;

// `done(true)` for OK, `done(false)` for cancel; the caller closes the dialog.
GameObject *Make(TexturePtr picture, AspectRange range, std::function<void(bool confirmed)> done);
ImageCropperView *ViewOf(GameObject *dialog);

} // namespace ImageCropperDialog

} // namespace relmap
