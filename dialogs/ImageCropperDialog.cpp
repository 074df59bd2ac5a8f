#include "dialogs/ImageCropperDialog.h"

#include "dialogs/DialogLook.h"
#include "dialogs/ImageCropperView.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/UiTheme.h"
#include "platform/Localization.h"

namespace relmap {

namespace {
using namespace DialogLook;
// Centred at y 90 on the card, this height spans 740 down to -560, just above the size label,
// whose box begins at -570.
constexpr QSizeF kViewport{980, 1300};
constexpr Color kBackdrop{0.12f, 0.13f, 0.16f, 1};
} // namespace

GameObject *ImageCropperDialog::Make(TexturePtr picture, AspectRange range, std::function<void(bool)> done)
{
    GameObject *root = Layer(kTag, kCropperOrder);
    GameObject *card = Card(QStringLiteral("ImageCropperCanvas"), root, {1040, 1800}, {0, 0});
    Label(QStringLiteral("Title"), card, Localization::Text(QStringLiteral("CropTitle")), {960, 90}, {0, 830}, 48,
          UiTheme::text(), true);

    // A scroll view that never scrolls: its viewport clips the zoomed picture.
    ScrollView *clip = ScrollView::Build(card, QStringLiteral("Crop"), kViewport, kViewport.height());
    clip->SetAxes(false, false);
    clip->gameObject()->SetLocalPosition({0, 90});
    GameObject *viewport = clip->viewport();
    // Below the viewport: what a viewport draws itself covers its clipped content.
    GameObject *backdrop = Place(QStringLiteral("Backdrop"), clip->gameObject(), kViewport, {0, 0});
    backdrop->AddComponent<Image>(TexturePtr(), kBackdrop)->SetRaycastTarget(false);
    backdrop->SetAsFirstSibling();
    // Catches the pointer over the whole viewport, shows nothing.
    viewport->AddComponent<Image>(TexturePtr(), Color::clear());
    clip->content()->SetRect(kViewport);

    Text *size = Label(QStringLiteral("CutSize"), card, QString(), {960, 60}, {0, -600}, 36, UiTheme::textSoft());
    // Two lines rather than a smaller font: shrunk to one line the hint was too small to read on a
    // small screen.
    Text *hint = Label(QStringLiteral("Hint"), card, Localization::Text(QStringLiteral("CropHint")), {960, 84},
                       {0, -667}, 30, UiTheme::textSoft());
    hint->SetWrap(true);
    hint->SetAutoSize(true, 26, 30);
    auto *view = viewport->AddComponent<ImageCropperView>();
    view->Build(clip->content(), size);
    view->SetPicture(std::move(picture), range);

    auto shared = std::make_shared<std::function<void(bool)>>(std::move(done));
    TextButton(QStringLiteral("CancelButton"), card, Localization::Text(QStringLiteral("cancel")), {420, 120},
               {-230, -790}, ButtonKind::Soft, [shared] { (*shared)(false); });
    TextButton(QStringLiteral("OkButton"), card, QStringLiteral("OK"), {420, 120}, {230, -790}, ButtonKind::Accent,
               [shared] { (*shared)(true); });
    return root;
}

ImageCropperView *ImageCropperDialog::ViewOf(GameObject *dialog)
{
    // The path repeats the names given in Make, so renaming the card or the scroll view there has
    // to be matched here.
    return DialogLook::ComponentAt<ImageCropperView>(dialog, "ImageCropperCanvas/Crop/Viewport");
}

} // namespace relmap
