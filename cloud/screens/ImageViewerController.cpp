/*
 * Handles taps on a picture panel and, each frame, fits its scrolled description to the text and
 * shows the link button only while its Url text is not blank; showBanner and openLink are optional
 * and skipped when unset.
 */
#include "cloud/screens/ImageViewerController.h"

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "list/ListLook.h"

namespace relmap {

void ImageViewerController::Image_OnClick()
{
    if (GameObject *background = gameObject()->Find(QStringLiteral("Background")))
        background->SetActive(false);
    if (showBanner)
        showBanner(false);
}

void ImageViewerController::Link_OnClick()
{
    const QString link =
        ListLook::TextOf(gameObject()->Find(QStringLiteral("Background/Link/Url"))).trimmed();
    if (!link.isEmpty() && openLink)
        openLink(link);
}

void ImageViewerController::Update()
{
    if (GameObject *link = gameObject()->Find(QStringLiteral("Background/Link")))
        link->SetActive(!ListLook::TextOf(link->Find(QStringLiteral("Url"))).trimmed().isEmpty());
    // AdjustDetailByTextSizeInGallery: the scrolled content is as tall as its text, 20 above and below.
    GameObject *content = gameObject()->Find(QStringLiteral("Background/DetailBackground/Viewport/Content"));
    GameObject *text = content ? content->Find(QStringLiteral("Text")) : nullptr;
    if (!text || !text->activeInHierarchy())
        return;
    auto *label = text->GetComponent<Text>();
    if (!label)
        return;
    const qreal height = label->preferredHeight() + kDetailPadding;
    // A text 500 high needs content of 540; at 539.8 the gap is under 0.5 and nothing is resized,
    // so tiny rounding differences do not set the sizes again every frame. Widths are kept as they
    // are.
    if (std::abs(content->size().height() - height) > 0.5) {
        content->SetSize({content->size().width(), height});
        text->SetSize({text->size().width(), label->preferredHeight()});
    }
}

} // namespace relmap
