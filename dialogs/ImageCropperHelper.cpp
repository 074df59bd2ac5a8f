#include "dialogs/ImageCropperHelper.h"

#include "dialogs/ImageCropperDialog.h"
#include "dialogs/ImageCropperView.h"
#include "engine/GameObject.h"

namespace relmap {

void ImageCropperHelper::Crop(TexturePtr originalImage, double minAspectRatio, double maxAspectRatio)
{
    if (isShowing() || m_opening || !originalImage)
        return;
    _originalImage = std::move(originalImage);
    _minAspectRatio = minAspectRatio;
    _maxAspectRatio = maxAspectRatio;
    // Opened once the frame that asked is over, as the picture's own caller may still be busy in it.
    m_opening = true;
    AtEndOfFrame([this] { open(); });
}

bool ImageCropperHelper::isShowing() const
{
    return m_dialog && !m_dialog->isDestroyed();
}

void ImageCropperHelper::open()
{
    m_opening = false;
    if (!_originalImage)
        return;
    m_dialog = ImageCropperDialog::Make(
        _originalImage, AspectRange::Of(_minAspectRatio, _maxAspectRatio), [this](bool confirmed) { finish(confirmed); });
}

void ImageCropperHelper::finish(bool confirmed)
{
    if (!isShowing())
        return;
    ImageCropperView *view = ImageCropperDialog::ViewOf(m_dialog);
    const TexturePtr cut = confirmed && view ? view->Cut() : nullptr;
    m_dialog->Destroy();
    m_dialog = nullptr;
    _originalImage = nullptr;
    if (cut)
        OnLoadedImage.Invoke(cut);
}

void ImageCropperHelper::OnDestroy()
{
    // The cropper is a layer of its own; it goes with the dialog that opened it.
    if (isShowing())
        m_dialog->Destroy();
    m_dialog = nullptr;
    _originalImage = nullptr;
    m_opening = false;
}

} // namespace relmap
