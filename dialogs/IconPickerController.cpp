/*
 * Loads the icon pictures bit by bit and hands the chosen one to the caller. Start collects the
 * tagged buttons, Update works through them with m_next as its position, and the busy pill goes
 * once the last is done. A click on a loaded icon passes a copy to OnLoadIcon and then destroys
 * the dialog. Icons can be chosen while others are still loading.
 */
#include "dialogs/IconPickerController.h"

#include "dialogs/BuiltInIcons.h"
#include "dialogs/DialogLook.h"
#include "editor/Common.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "pictures/TextureHelper.h"

#include <QDebug>
#include <QElapsedTimer>

namespace relmap {

namespace {

Image *imageOf(GameObject *button)
{
    return DialogLook::ComponentAt<Image>(button, "Image");
}

} // namespace

// Returns null when no dialog with this controller comes back; the handler is then dropped and
// never called.
IconPickerController *IconPickerController::Open(Common &common, PickerEvent<TexturePtr>::Handler onLoadIcon)
{
    IconPickerController *picker = Of(common.OpenIconPickerDialog());
    if (picker)
        picker->OnLoadIcon.Listen(std::move(onLoadIcon));
    return picker;
}

IconPickerController *IconPickerController::Of(GameObject *dialog)
{
    GameObject *canvas = dialog ? dialog->Find(QStringLiteral("IconPickerCanvas")) : nullptr;
    return canvas ? canvas->GetComponent<IconPickerController>() : nullptr;
}

TexturePtr IconPickerController::TextureOf(GameObject *button)
{
    Image *image = imageOf(button);
    return image ? image->texture() : nullptr;
}

void IconPickerController::Start()
{
    _common = Common::Find();
    // The controller sits on the card, so its parent is the dialog's root, which is what close
    // destroys.
    _camvasTransform = gameObject()->parent();
    _loading = gameObject()->Find(QStringLiteral("Loading"));
    if (_loading)
        _loading->SetActive(true);
    // This dialog's own buttons: another picker's, were one open, are not ours to fill.
    _imageIcons.clear();
    DialogLook::CollectTagged(gameObject(), kButtonTag, _imageIcons);
    m_next = 0;
}

void IconPickerController::Update()
{
    if (!isLoading())
        return;
    // Decoding all the icons takes several frames' time; a share each frame keeps the busy
    // indicator on screen and the app responsive.
    QElapsedTimer spent;
    spent.start();
    // At least one icon is loaded per frame, even if it alone takes longer than the budget of 8
    // ms; checking the time first could stop all progress. The index moves on before the load, so
    // an icon that fails is not tried again.
    do
        loadOne(_imageIcons[m_next++]);
    while (isLoading() && spent.nsecsElapsed() < qint64(kLoadBudgetSeconds * 1e9));
    if (!isLoading() && _loading)
        _loading->SetActive(false);
}

void IconPickerController::loadOne(GameObject *button)
{
    Image *image = imageOf(button);
    if (!image)
        return;
    QString error;
    TexturePtr texture = BuiltInIcons::Load(BuiltInIcons::ResourceNameOfButton(button->name()), &error);
    if (!texture) {
        qWarning().noquote() << "Icon" << button->name() << "is not shown:" << error;
        // The image has no texture yet and stays clear; the button is switched off, and the
        // remaining icons still load.
        if (auto *b = button->GetComponent<Button>())
            b->SetInteractable(false);
        return;
    }
    image->SetTexture(texture);
    image->SetColor(Color::white());
}

void IconPickerController::General_OnClick(GameObject *o)
{
    // An icon that is not loaded yet, or failed to load, has no texture: the click is ignored and
    // the dialog stays open.
    const TexturePtr shown = TextureOf(o);
    if (!shown)
        return;
    // The copy is made and handed over before the dialog is destroyed.
    OnLoadIcon.Invoke(TextureHelper::CopyPicture(shown));
    close();
}

void IconPickerController::Close_OnClick()
{
    close();
}

void IconPickerController::close()
{
    // Once the root is marked destroyed, another call does nothing.
    if (_camvasTransform && !_camvasTransform->isDestroyed())
        _camvasTransform->Destroy();
}

void IconPickerController::OnDestroy()
{
    // The icons' pictures are freed with their buttons; the copy handed out is the caller's own.
    _imageIcons.clear();
    // Reset together with the list, so that isLoading is false and a late Update finds nothing to
    // load.
    m_next = 0;
}

} // namespace relmap
