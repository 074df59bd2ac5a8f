/*
 * Builds the background dialog as a tree of objects and connects each control to a method of
 * BackgroundDialogController. No diagram setting is read here: the controller fills the controls
 * in its Start. It finds them by the object names given here, so a name changed in this tree must
 * change in the controller's paths as well.
 */
#include "dialogs/BackgroundDialogs.h"

#include "dialogs/BackgroundDialogController.h"
#include "dialogs/DialogLook.h"
#include "dialogs/PictureDropTarget.h"
#include "dialogs/SettingsLook.h"
#include "editor/Common.h"
#include "editor/EditorTags.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"

namespace relmap {

namespace {

using namespace DialogLook;
using namespace SettingsLook;

// On the card of 1000 units this leaves a margin of 40 on either side.
constexpr qreal kWidth = 920;

} // namespace

// The banner shows below this dialog and its chooser (up to 450 units of the reference screen's
// bottom), so their cards sit above it.
GameObject *BackgroundDialogs::MakeBackground()
{
    // The root is what callers get and what closing destroys, while the controller sits one level
    // below on the canvas. BackgroundDialogController::Of bridges the two by the canvas's name.
    GameObject *root = Layer(EditorTags::DialogBackground, kDialogOrder);
    GameObject *canvas = Card(QStringLiteral("BackgroundCanvas"), root, {1000, 1420}, {0, 230});
    auto *dialog = canvas->AddComponent<BackgroundDialogController>();
    // Passed as a function, so the chooser is built only when the user asks for it.
    dialog->chooserTemplate = BackgroundDialogs::MakeChooser;
    if (Common *common = Common::Find())
        dialog->defaultPictureImage = common->defaultNoImage;

    Label(QStringLiteral("Title"), canvas, Localization::Text(QStringLiteral("BackgroundTitle")), {kWidth, 90},
          {0, 640}, 48, UiTheme::text(), true);

    GameObject *colour = Row(canvas, QStringLiteral("BackColorPanel"), QStringLiteral("BackgroundColor"), 530);
    ColorSwatch(colour, QStringLiteral("BackColor"), [dialog] { dialog->BackColor_OnClick(); });

    // The panel is split in two: the frame reaches from -450 to -30 and the buttons from 10 to
    // 450, inside the panel's -460 to 460.
    GameObject *picture = Place(QStringLiteral("ImagePanel"), canvas, {kWidth, 520}, {0, 205});
    auto *frame = Place(QStringLiteral("Frame"), picture, {420, 500}, {-240, 0})
                      ->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::page());
    frame->SetRoundness(24);
    frame->SetOutline(UiTheme::border(), 3);
    frame->SetRaycastTarget(false);
    // The picture is 40 units smaller than the frame each way, which leaves a border of 20 around
    // it. With its aspect preserved, a picture of another shape leaves more.
    auto *shown = Place(QStringLiteral("ImageButton"), picture, {380, 460}, {-240, 0})->AddComponent<Image>();
    shown->SetPreserveAspect(true);
    shown->SetRaycastTarget(false);
    struct Action
    {
        const char *name, *key;
        std::function<void()> onClick;
    };
    // The first text is the object's name, by which the controller looks up the rotate, adjust and
    // clear buttons to switch them on or off; the second is the localization key of the caption.
    const Action actions[] = {
        {"PhotoButton", "BackgroundPhoto", [dialog] { dialog->Image_OnClick(); }},
        {"OtherImageButton", "BackgroundBuiltIn", [dialog] { dialog->OtherImage_OnClick(); }},
        {"RotateButton", "BackgroundRotate", [dialog] { dialog->ImageRotate_OnClick(); }},
        {"AdjustButton", "BackgroundFitCanvas", [dialog] { dialog->AdjustCanvasSize_OnClick(); }},
        {"ClearButton", "BackgroundClear", [dialog] { dialog->Image_Clear(); }},
    };
    // Five buttons of 88 units stand 100 apart, at 200, 100, 0, -100 and -200. The last ends at
    // -244, just inside the panel's lower edge at -260, so a sixth would need a taller panel.
    qreal y = 200;
    for (const Action &a : actions) {
        TextButton(QString::fromLatin1(a.name), picture, Localization::Text(QString::fromLatin1(a.key)), {440, 88},
                   {230, y}, ButtonKind::Soft, a.onClick);
        y -= 100;
    }
    // Both targets are looked up by name, so this has to come after the picture and the buttons
    // have been made.
    for (const char *target : {"ImageButton", "PhotoButton"})
        PictureDropTarget::Attach(picture->Find(QString::fromLatin1(target)),
                                  [dialog](const PicturePicker::Source &s) { dialog->Image_OnPicture(s); });

    GameObject *alpha = Row(canvas, QStringLiteral("AlphaPanel"), QStringLiteral("BackgroundAlpha"), -135);
    GameObject *sliderObject = Place(QStringLiteral("AlphaSlider"), alpha, {420, 70}, {90, 0});
    // The slider counts tenths of opacity: 7 means 0.7, and its lowest position is 0.1, not fully
    // transparent.
    auto *slider = sliderObject->AddComponent<Slider>(1, 10, 10);
    slider->SetRange(1, 10, true);
    slider->SetColors(UiTheme::accent(), UiTheme::track());
    slider->AddListener([dialog](double) { dialog->Alpha_OnValueChanged(); });
    auto *input = Place(QStringLiteral("AlphaInput"), alpha, {150, 90}, {385, 0})->AddComponent<TextInput>();
    input->SetFontSize(38);
    input->SetCharacterLimit(8);
    input->SetContentType(TextInput::ContentType::DecimalNumber);
    // Taken when editing ends, not at each keystroke: the controller rewrites the field with the
    // value it understood, which would disturb a half-typed "0.".
    input->AddEndEditListener([dialog](const QString &) { dialog->Alpha_OnEndEdit(); });

    GameObject *repeat = Row(canvas, QStringLiteral("RepeatPanel"), QStringLiteral("BackgroundRepeat"), -255);
    Switch(repeat, QStringLiteral("RepeatToggle"), [dialog](bool) { dialog->IsRepeat_OnValueChanged(); });

    GameObject *margin =
        Row(canvas, QStringLiteral("MarginPrintPanel"), QStringLiteral("BackgroundMarginPrint"), -375);
    Switch(margin, QStringLiteral("MarginPrintToggle"), [dialog](bool) { dialog->IsMarginPrint_OnValueChanged(); });
    ExplanationButton(margin, [dialog] { dialog->MenuMarginPrintExplanation_OnClick(); });

    TextButton(QStringLiteral("CloseButton"), canvas, Localization::Text(QStringLiteral("DialogDone")), {420, 120},
               {0, -590}, ButtonKind::Accent, [dialog] { dialog->Close_OnClick(); });
    return root;
}

} // namespace relmap
