/*
 * Keeps the background dialog and the open diagram's settings in step through a settings session.
 * Start opens the session, finds the controls and fills them from its config; after that a handler
 * changes the config, refreshes what is shown and applies it. Pictures come by three ways, from
 * the picker, by drop or from the built-in chooser, and end in the same config field. Close
 * commits the session and destroys the dialog's root.
 */
#include "dialogs/BackgroundDialogController.h"

#include "dialogs/BuiltInBackgrounds.h"
#include "dialogs/ColorPickerController.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DiagramSettingsMath.h"
#include "dialogs/PicturePicker.h"
#include "editor/BackgroundController.h"
#include "editor/Common.h"
#include "editor/EditorTags.h"
#include "editor/GameController.h"
#include "dialogs/SettingsLook.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "engine/VectorShape.h"
#include "pictures/PictureImport.h"
#include "pictures/TextureHelper.h"
#include "platform/Localization.h"
#include "ui/BannerView.h"
#include "ui/MessageHelper.h"

#include <cmath>

namespace relmap {

using DialogLook::ComponentAt;

// Takes the root, not the canvas. The result is null for a null dialog, a missing canvas or a
// canvas without the controller.
BackgroundDialogController *BackgroundDialogController::Of(GameObject *dialog)
{
    GameObject *canvas = dialog ? dialog->Find(QStringLiteral("BackgroundCanvas")) : nullptr;
    return canvas ? canvas->GetComponent<BackgroundDialogController>() : nullptr;
}

void BackgroundDialogController::Start()
{
    _common = Common::Find();
    if (GameObject *bg = GameObject::FindWithTag(EditorTags::Background))
        _background = bg->GetComponent<BackgroundController>();
    // The parent is the dialog's root, so hiding or destroying it takes the whole dialog along and
    // not just the card.
    _camvasTransform = gameObject()->parent();
    GameObject *canvas = gameObject();
    // These paths repeat the object names used where the dialog is built. A control that is not
    // found stays null, hence the checks before each use.
    _backColor = ComponentAt<VectorShape>(canvas, "BackColorPanel/BackColor/Color");
    _imageButton = ComponentAt<Image>(canvas, "ImagePanel/ImageButton");
    _alphaSlider = ComponentAt<Slider>(canvas, "AlphaPanel/AlphaSlider");
    _alphaInput = ComponentAt<TextInput>(canvas, "AlphaPanel/AlphaInput");
    _repeatToggle = ComponentAt<Toggle>(canvas, "RepeatPanel/RepeatToggle");
    _marginPrintToggle = ComponentAt<Toggle>(canvas, "MarginPrintPanel/MarginPrintToggle");
    // When no session begins, m_loading keeps its initial true, and the opacity and toggle
    // handlers leave the unfilled config alone.
    if (!m_session.Begin(_common, QStringLiteral("Background")))
        return;

    // What the controls report while they are filled is not the user's doing.
    m_loading = true;
    if (_backColor)
        _backColor->SetColor(m_session.config.BackColor);
    showPicture();
    showAlpha();
    if (_repeatToggle)
        _repeatToggle->SetIsOnWithoutNotify(m_session.config.IsRepeat);
    if (_marginPrintToggle)
        _marginPrintToggle->SetIsOnWithoutNotify(m_session.config.IsMarginPrint);
    m_loading = false;
    if (GameController::_bannerView)
        GameController::_bannerView->Show();
}

void BackgroundDialogController::Update()
{
    m_session.Update();
}


// Has to follow every change of the background, as it sets both the picture and whether the three
// buttons can be used. The placeholder is only shown; it never enters the config, so the buttons
// stay off with it.
void BackgroundDialogController::showPicture()
{
    if (_imageButton)
        _imageButton->SetTexture(m_session.config.Background ? m_session.config.Background : defaultPictureImage);
    // Rotating, cutting and removing need a picture to act on.
    for (const char *name : {"ImagePanel/RotateButton", "ImagePanel/AdjustButton", "ImagePanel/ClearButton"})
        if (auto *button = ComponentAt<Button>(gameObject(), name))
            SettingsLook::SetUsable(button, bool(m_session.config.Background));
}

void BackgroundDialogController::showAlpha()
{
    if (_alphaInput)
        _alphaInput->SetTextWithoutNotify(DiagramSettingsMath::NumberText(m_session.config.BackgroundAlpha));
    if (_alphaSlider)
        _alphaSlider->SetValueWithoutNotify(m_session.config.BackgroundAlpha * 10);
}

void BackgroundDialogController::Alpha_OnEndEdit()
{
    if (m_loading || !_alphaInput)
        return;
    // The text is turned into a number first and then shown again, so the field displays the value
    // really taken rather than what was typed.
    m_session.config.BackgroundAlpha = DiagramSettingsMath::AlphaFromText(_alphaInput->text());
    showAlpha();
    m_session.Apply();
}

void BackgroundDialogController::Alpha_OnValueChanged()
{
    if (m_loading || !_alphaSlider)
        return;
    // Slider position 7 becomes 0.7. A drag reports many positions, so the text follows at once
    // while the diagram waits for the release.
    m_session.config.BackgroundAlpha = float(_alphaSlider->value()) * 0.1f;
    showAlpha();
    m_session.ApplyOnRelease();
}

void BackgroundDialogController::IsRepeat_OnValueChanged()
{
    if (m_loading || !_repeatToggle)
        return;
    m_session.config.IsRepeat = _repeatToggle->isOn();
    m_session.Apply();
}

void BackgroundDialogController::IsMarginPrint_OnValueChanged()
{
    if (m_loading || !_marginPrintToggle)
        return;
    m_session.config.IsMarginPrint = _marginPrintToggle->isOn();
    m_session.Apply();
}

void BackgroundDialogController::BackColor_OnClick()
{
    if (!_common)
        return;
    // The picker answers later, through the callback. Config and swatch are changed together, so
    // the dialog shows the colour that is applied.
    ColorPickerController::Open(*_common, m_session.config.BackColor, [this](const Color &c) {
        m_session.config.BackColor = c;
        if (_backColor)
            _backColor->SetColor(c);
        m_session.Apply();
    });
}

void BackgroundDialogController::Image_OnClick()
{
    // An empty source means that no picture is at hand yet, so the user picks one; a dropped or
    // pasted picture goes through the same cropping.
    Image_OnPicture({});
}

void BackgroundDialogController::Image_OnPicture(const PicturePicker::Source &source)
{
    if (m_loading || !m_session.open())
        return;
    // The banner would cover the cropper; it comes back with the cut-out.
    PicturePicker::PickAndCrop(
        gameObject(), 1, 0.5, [this](const TexturePtr &cut) { Image_OnCropped(cut); },
        [] {
            if (GameController::_bannerView)
                GameController::_bannerView->Hide();
        },
        source);
}

void BackgroundDialogController::Image_OnCropped(const TexturePtr &cropped)
{
    // The session is tested again because picking and cropping take time, and the dialog may have
    // been closed in between.
    if (!cropped || !m_session.open())
        return;
    m_session.config.Background = PictureImport::ForBackground(cropped);
    showPicture();
    if (GameController::_bannerView)
        GameController::_bannerView->Show();
    m_session.Apply();
}

void BackgroundDialogController::Image_Clear()
{
    // Only the picture goes. Colour, opacity, repeat, margin print and canvas size keep their
    // values.
    m_session.config.Background = nullptr;
    showPicture();
    m_session.Apply();
}

void BackgroundDialogController::ImageRotate_OnClick()
{
    if (!m_session.config.Background)
        return;
    // A texture does not change once made, so turning gives a new one, and diagrams that share the
    // old picture keep it as it was.
    m_session.config.Background = TextureHelper::RotateTexture(m_session.config.Background, true);
    showPicture();
    m_session.Apply();
}

void BackgroundDialogController::AdjustCanvasSize_OnClick()
{
    if (!m_session.config.Background)
        return;
    // Whole hundredths keep the proportions of a canvas size typed with decimals.
    const int w = int(std::lround(m_session.config.CanvasSizeWidth * 100));
    // A canvas of 10.5 by 14.85 gives 1050 and 1485, where whole units would give 10 and 14.
    // Rounding matters too: a product that lands at 1484.9999 would be cut to 1484 by a plain
    // cast.
    const int h = int(std::lround(m_session.config.CanvasSizeHeight * 100));
    // Without a result the present background stays and nothing is applied.
    if (TexturePtr cut = TextureHelper::GetAdjustTexture(m_session.config.Background, w, h)) {
        m_session.config.Background = cut;
        showPicture();
        m_session.Apply();
    }
}

void BackgroundDialogController::OtherImage_OnClick()
{
    if (!chooserTemplate)
        return;
    GameObject *chooser = chooserTemplate();
    BackgroundOtherDialogController *controller = BackgroundOtherDialogController::Of(chooser);
    // A chooser without its controller could never answer, so it is removed again. The dialog is
    // hidden only after this test and stays in view when the chooser fails.
    if (!controller) {
        if (chooser)
            chooser->Destroy();
        return;
    }
    controller->OnLoadImage.Listen([this](const BuiltInPicture &picture) { OnOtherImage(picture); });
    if (_camvasTransform)
        _camvasTransform->SetActive(false);
}

void BackgroundDialogController::OnOtherImage(const BuiltInPicture &picture)
{
    // The dialog comes back before the texture is looked at, so an answer without a picture still
    // returns the user to it with the settings untouched.
    if (_camvasTransform)
        _camvasTransform->SetActive(true);
    if (!picture.texture)
        return;
    m_session.config.Background = TextureHelper::CopyPicture(picture.texture);
    // Repeat, margin print and canvas size are worked out together from the present canvas, the
    // picture's size and whether it is a particle picture. All are stored before the single Apply,
    // so the diagram does not pass through a mixture of old and new settings.
    const DiagramSettingsMath::ChosenCanvas canvas = DiagramSettingsMath::CanvasForPicture(
        m_session.config.CanvasSizeWidth, m_session.config.CanvasSizeHeight,
        {picture.texture->width(), picture.texture->height()}, BuiltInBackgrounds::IsParticle(picture.name));
    m_session.config.IsRepeat = canvas.isRepeat;
    m_session.config.IsMarginPrint = canvas.isMarginPrint;
    m_session.config.CanvasSizeWidth = canvas.width;
    m_session.config.CanvasSizeHeight = canvas.height;
    // The toggles now follow the config instead of the user, so their handlers are held off as in
    // Start.
    m_loading = true;
    if (_repeatToggle)
        _repeatToggle->SetIsOnWithoutNotify(m_session.config.IsRepeat);
    if (_marginPrintToggle)
        _marginPrintToggle->SetIsOnWithoutNotify(m_session.config.IsMarginPrint);
    m_loading = false;
    showPicture();
    m_session.Apply();
}

void BackgroundDialogController::MenuMarginPrintExplanation_OnClick()
{
    MessageHelper::Show(Localization::Text(QStringLiteral("MessageMarginPrintExplanation")), QStringLiteral("OK"),
                        {});
}

void BackgroundDialogController::Close_OnClick()
{
    if (!m_session.open())
        return;
    // The edits have painted the canvas with every change.
    m_session.Commit();
    // Destroying the root takes this component with it, so the commit must come first, and what
    // follows uses only the static banner pointer.
    if (_camvasTransform)
        _camvasTransform->Destroy();
    if (GameController::_bannerView)
        GameController::_bannerView->Hide();
}

} // namespace relmap
