/*
 * Builds the person dialog's objects and joins its controls to a PersonDialogController. Make lays
 * down a card with a fixed title and two fixed buttons, and between them a scrolling body that the
 * build functions fill from top to bottom. Inputs, dropdowns and the slider are stored in the
 * controller's fields, and their listeners call its handlers without passing the new value, so a
 * handler has to read it from the field. Positions are centres measured from the parent's centre,
 * so the numbers of neighbouring rows must be changed together.
 */
#include "dialogs/DialogLook.h"
#include "dialogs/PersonDialogController.h"
#include "dialogs/PictureDropTarget.h"
#include "dialogs/ScrollIndicator.h"
#include "dialogs/SettingsLook.h"
#include "editor/Common.h"
#include "editor/EditorTags.h"
#include "editor/NodeController.h"
#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/ScrollView.h"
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
using Dialog = PersonDialogController;

constexpr qreal kWidth = 920;
// From the name's top (y 795 from the body's centre) to the memo's bottom (-695).
constexpr qreal kBodyTop = 795;
// Top and bottom distances added up, 795 + 695. The memo input ends at -590 - 95 = -685, so moving
// it down or adding a row below needs a larger height, or the end is out of reach.
constexpr qreal kBodyHeight = 1490;

Text *caption(GameObject *panel, const char *key, QPointF at, qreal width)
{
    Text *t = Label(QStringLiteral("Caption") + QString::fromLatin1(key), panel, Localized(key), {width, 70}, at, 34,
                    UiTheme::textSoft(), false, Qt::AlignLeft | Qt::AlignVCenter);
    // Translations differ in length, so a long one is fitted to its width instead of running into
    // the control beside it.
    t->SetFitWidth(true, 22);
    return t;
}

TextInput *input(GameObject *parent, const QString &name, QSizeF size, QPointF at, std::function<void()> onEnd,
                 bool multiLine = false)
{
    auto *in = Place(name, parent, size, at)->AddComponent<TextInput>(multiLine);
    in->SetFontSize(38);
    in->AddEndEditListener([onEnd = std::move(onEnd)](const QString &) { onEnd(); });
    return in;
}

Dropdown *dropdown(GameObject *parent, const QString &name, const QStringList &options, QSizeF size, QPointF at,
                   std::function<void()> onChange)
{
    auto *d = Place(name, parent, size, at)->AddComponent<Dropdown>(options);
    d->SetFontSize(34);
    d->AddListener([onChange = std::move(onChange)](int) { onChange(); });
    return d;
}

// A caption on the left and a text input filling the rest of the row.
TextInput *textRow(GameObject *canvas, const QString &name, const char *key, qreal y, std::function<void()> onEnd)
{
    // The caption spans -460 to -260 and the input -230 to 460, which leaves a gap of 30 and ends
    // at the row's edge.
    caption(canvas, key, {-kWidth / 2 + 100, y}, 200);
    return input(canvas, name, {kWidth - 230, 90}, {115, y}, std::move(onEnd));
}

void buildPicture(GameObject *canvas, Dialog *dialog)
{
    GameObject *panel = Place(QStringLiteral("ImagePanel"), canvas, {kWidth, 220}, {0, 455});
    GameObject *buttonObject = Place(QStringLiteral("ImageButton"), panel, {210, 210}, {-kWidth / 2 + 115, 0});
    dialog->_imageButton = buttonObject->AddComponent<VectorShape>(ShapeType::Rectangle, Color::white());
    dialog->_imageButton->SetOutline(UiTheme::border(), 3);
    auto *pick = buttonObject->AddComponent<Button>();
    pick->SetTargetGraphic(dialog->_imageButton);
    pick->AddListener([dialog] { dialog->Image_OnClick(); });
    PictureDropTarget::Attach(buttonObject, [dialog](const PicturePicker::Source &s) { dialog->Image_OnPicture(s); });

    struct Action
    {
        const char *name, *key;
        std::function<void()> onClick;
    };
    const Action actions[] = {
        {"IconButton", "PersonIcon", [dialog] { dialog->MenuIcon_OnClick(); }},
        {"RotateButton", "PersonRotate", [dialog] { dialog->ImageRotate_OnClick(); }},
        {"ClearButton", "PersonClear", [dialog] { dialog->Image_Clear(); }},
    };
    qreal y = 72;
    // Centres at 72, 0 and -72; buttons 64 high leave gaps of 8, and a fourth would not fit the
    // panel's 220.
    for (const Action &a : actions) {
        TextButton(QString::fromLatin1(a.name), panel, Localized(a.key), {290, 64}, {-70, y}, ButtonKind::Soft, a.onClick);
        y -= 72;
    }
    GameObject *frame = Place(QStringLiteral("Frame"), panel, {300, 250}, {300, 0});
    caption(frame, "PersonShape", {0, 60}, 300);
    // The options stand in the order of the shapes' values, so an index names a shape; adding or
    // sorting names must keep that order.
    dialog->_imageType = dropdown(frame, QStringLiteral("ImageType"),
                                  NodeDialogHelper::PictureShapeNames(),
                                  {300, 90}, {0, -30}, [dialog] { dialog->ImageType_OnValueChanged(); });
}

void buildLook(GameObject *canvas, Dialog *dialog)
{
    GameObject *display = Row(canvas, QStringLiteral("DisplayType"), QStringLiteral("PersonDisplay"), 280);
    dialog->_displayType =
        dropdown(display, QStringLiteral("DisplayType"),
                 Localized({"DisplayTextHorizontal", "DisplayTextVertical", "DisplayImageOnly", "DisplayNameAndImage"}),
                 {480, 90}, {210, 0}, [dialog] { dialog->DisplayType_OnValueChanged(); });

    GameObject *size = Row(canvas, QStringLiteral("SizePanel"), QStringLiteral("PersonSize"), 170);
    auto *slider = Place(QStringLiteral("SizeSlider"), size, {400, 70}, {80, 0})->AddComponent<Slider>(3, 20, 10);
    // The bounds are ten times those of NodeDialogHelper::ScaleFromText, 0.3 to 2. Widening one
    // range without the other lets the slider and the typed size disagree.
    slider->SetRange(3, 20, true);
    slider->SetColors(UiTheme::accent(), UiTheme::track());
    slider->AddListener([dialog](double) { dialog->ObjectScale_OnValueChanged(); });
    dialog->_sizeSlider = slider;
    dialog->_sizeInput =
        input(size, QStringLiteral("SizeInput"), {150, 90}, {385, 0}, [dialog] { dialog->ObjectScale_OnEndEdit(); });
    dialog->_sizeInput->SetCharacterLimit(8);
    dialog->_sizeInput->SetContentType(TextInput::ContentType::DecimalNumber);

    GameObject *colours = Row(canvas, QStringLiteral("BackgroundPanel"), QStringLiteral("PersonColors"), 60);
    caption(colours, "PersonBackColor", {-170, 0}, 130);
    // ColorSwatch gives the whole swatch; the shape whose colour changes is its child named
    // "Color", so this name must match the one built there.
    dialog->_backColor = ComponentAt<VectorShape>(
        ColorSwatch(colours, QStringLiteral("BackColor"), [dialog] { dialog->BackColor_OnClick(); }, 0), "Color");
    caption(colours, "PersonForeColor", {175, 0}, 100);
    dialog->_foreColor = ComponentAt<VectorShape>(
        ColorSwatch(colours, QStringLiteral("ForeColor"), [dialog] { dialog->ForeColor_OnClick(); }, 340), "Color");

    GameObject *frame = Row(canvas, QStringLiteral("IsFramePanel"), QStringLiteral("PersonFrame"), -50);
    dialog->_isFrame = Switch(frame, QStringLiteral("IsFrame"), [dialog](bool) { dialog->IsFrame_OnValueChanged(); }, 120);
    dialog->_frameColor = ComponentAt<VectorShape>(
        ColorSwatch(frame, QStringLiteral("FrameColor"), [dialog] { dialog->FrameColor_OnClick(); }, 340), "Color");
}

void buildFamily(GameObject *canvas, Dialog *dialog)
{
    GameObject *part = Place(QStringLiteral("FamilyTreePart"), canvas, {kWidth, 330}, {0, -260});
    dialog->_familyTreePart = part;
    struct Entry
    {
        const char *name, *key;
        // Pointers to members let one loop bind three fields and handlers; a row's field and
        // handler must name the same relative, or a choice is read from the wrong list.
        Dropdown *Dialog::*field;
        void (Dialog::*onChange)();
    };
    const Entry entries[] = {
        {"SpouseID", "PersonSpouse", &Dialog::_spouse, &Dialog::SpouseID_OnValueChanged},
        {"FatherID", "PersonFather", &Dialog::_father, &Dialog::FatherID_OnValueChanged},
        {"MotherID", "PersonMother", &Dialog::_mother, &Dialog::MotherID_OnValueChanged},
    };
    qreal y = 110;
    for (const Entry &e : entries) {
        caption(part, e.key, {-kWidth / 2 + 100, y}, 200);
        // Starts without options; the dialog has to fill them in. The handler pointer is copied
        // into the listener because `entries` ends with this function.
        Dropdown *family = dropdown(part, QString::fromLatin1(e.name), {}, {kWidth - 230, 90}, {115, y},
                                    [dialog, f = e.onChange] { (dialog->*f)(); });
        // A family tree may list thousands of persons.
        family->SetFilterable(true, Localized("DropdownFilter"), Localized("DropdownNoMatch"));
        dialog->*e.field = family;
        y -= 110;
    }
}

} // namespace

// The banner shows below the card (up to 450 units of the reference screen's bottom), so the card
// sits above it and its controls scroll.
GameObject *PersonDialogController::Make(const DialogRequest &request)
{
    GameObject *root = Layer(EditorTags::DialogEditPerson, kDialogOrder);
    GameObject *canvas = Card(QStringLiteral("PersonEditCanvas"), root, {1000, 1440}, {0, 230});
    auto *dialog = canvas->AddComponent<PersonDialogController>();
    dialog->_isNew = request.isNew;
    dialog->_personId = request.id;

    Label(QStringLiteral("Title"), canvas, Localized("DialogPersonTitle"), {kWidth, 90}, {0, 660}, 48, UiTheme::text(),
          true);
    // The view covers y -520 to 600, between the title (from 615 up) and the buttons (from -570
    // down). The body is 1490 high in 1120, so it scrolls by 370.
    ScrollView *view = ScrollView::Build(canvas, QStringLiteral("ScrollView"), {kWidth + 40, 1120}, kBodyHeight);
    view->gameObject()->SetLocalPosition({0, 40});
    view->SetAxes(false, true);
    ScrollIndicator::Attach(view);
    // The controls keep their places from the body's centre; the body hangs from the content's top.
    GameObject *body = Place(QStringLiteral("Body"), view->content(), {kWidth, kBodyHeight}, {0, -kBodyTop});

    // Shows through round the input when the name check fails.
    GameObject *back = Place(QStringLiteral("NameBackground"), body, {kWidth - 206, 114}, {115, 730});
    // Clear until a name check fails. It stands out 12 units round the input: 714 by 114 against
    // 690 by 90.
    dialog->_nameBackground = back->AddComponent<VectorShape>(ShapeType::Rectangle, Color::clear());
    dialog->_nameBackground->SetRoundness(44);
    dialog->_nameBackground->SetRaycastTarget(false);
    dialog->_name = textRow(body, QStringLiteral("Name"), "DialogName", 730, [dialog] { dialog->Name_OnEndEdit(); });
    dialog->_nickname =
        textRow(body, QStringLiteral("Nickname"), "PersonNickname", 620, [dialog] { dialog->Nickname_OnEndEdit(); });
    // These three share the body's coordinates: the picture centres at 455, the look rows run from
    // 280 to -50 and the family part centres at -260. A new row means moving what lies below it.
    buildPicture(body, dialog);
    buildLook(body, dialog);
    buildFamily(body, dialog);
    caption(body, "PersonMemo", {-kWidth / 2 + 100, -470}, 200);
    dialog->_memo = input(body, QStringLiteral("Memo"), {kWidth, 190}, {0, -590}, [dialog] { dialog->Memo_OnEndEdit(); },
                          true);
    // Placed on the card and not in the body, so the buttons stay in reach while the body scrolls.
    TextButton(QStringLiteral("DeleteButton"), canvas, Localized("PersonDelete"), {360, 120}, {-230, -630},
               ButtonKind::Soft, [dialog] { dialog->Delete_OnClick(); });
    TextButton(QStringLiteral("CloseButton"), canvas, Localized("DialogDone"), {360, 120}, {230, -630}, ButtonKind::Accent,
               [dialog] { dialog->Close_OnClick(); });
    // The root is returned while the controller sits on the card below it, so a caller has to look
    // there for the component.
    return root;
}

} // namespace relmap
