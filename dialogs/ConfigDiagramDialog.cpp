/*
 * Builds the object tree of the diagram settings dialog: a card with a heading, a scrolling column
 * of panels and a button that closes it. Make puts the controller on the card first, because the
 * builders hand its pointer to the listeners they attach. The controls get no diagram values here;
 * the controller finds them later by the object names given in this code and fills them. A
 * listener mostly reports just that something changed, and the handler reads the new value from
 * the control. Renaming or moving an object therefore means changing the controller's lookup paths
 * too.
 */
#include "dialogs/ConfigDiagramDialog.h"

#include "dialogs/ConfigDiagramDialogController.h"
#include "dialogs/DialogLook.h"
#include "dialogs/SettingsLook.h"
#include "editor/EditorTags.h"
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
using Dialog = ConfigDiagramDialogController;

// Positions in a panel are measured from its centre, so the usable width runs from -460 to 460.
constexpr qreal kWidth = 920;

// The centre is derived from the width so that the left edge stays at -450: a width of 400 gives a
// centre of -250, a width of 150 gives -375. The key also becomes part of the object's name, so
// one panel should not use a key twice.
Text *caption(GameObject *panel, const QString &key, qreal y, qreal width = 400)
{
    Text *t = Label(QStringLiteral("Caption") + key, panel, Localization::Text(key), {width, 80},
                    {-kWidth / 2 + width / 2 + 10, y}, 36, UiTheme::textSoft(), false,
                    Qt::AlignLeft | Qt::AlignVCenter);
    // Translations differ in length, so the text is fitted to the box instead of running into the
    // control beside it.
    t->SetFitWidth(true, 22);
    return t;
}

TextInput *input(GameObject *panel, const QString &name, QSizeF size, QPointF at, bool multiLine = false)
{
    auto *in = Place(name, panel, size, at)->AddComponent<TextInput>(multiLine);
    in->SetFontSize(38);
    return in;
}

// A text input field with its whole-step slider, for one canvas side.
void canvasSide(GameObject *panel, Dialog *dialog, const QString &side, const QString &key, qreal y)
{
    // The three parts share one line without touching: the caption ends at -300, the slider covers
    // -290 to 210 and the input 275 to 445.
    caption(panel, key, y, 150);
    // The controller looks for "WidthSlider", "WidthInput", "HeightSlider" and "HeightInput", so
    // side must be exactly "Width" or "Height".
    GameObject *sliderObject = Place(side + QStringLiteral("Slider"), panel, {500, 70}, {-40, y});
    auto *slider = sliderObject->AddComponent<Slider>(30, 400, 64);
    slider->SetRange(30, 400, true);
    slider->SetColors(UiTheme::accent(), UiTheme::track());
    TextInput *in = input(panel, side + QStringLiteral("Input"), {170, 90}, {360, y});
    in->SetCharacterLimit(8);
    in->SetContentType(TextInput::ContentType::DecimalNumber);
    // Listeners are attached after the range is set, so nothing the set-up changes can reach the
    // dialog. Any side other than "Width" is wired to the height handlers.
    if (side == QStringLiteral("Width")) {
        slider->AddListener([dialog](double) { dialog->CanvasSizeWidth_OnValueChanged(); });
        in->AddEndEditListener([dialog](const QString &) { dialog->CanvasSizeWidth_OnEndEdit(); });
    } else {
        slider->AddListener([dialog](double) { dialog->CanvasSizeHeight_OnValueChanged(); });
        in->AddEndEditListener([dialog](const QString &) { dialog->CanvasSizeHeight_OnEndEdit(); });
    }
}

// The options may be empty when the controller supplies them later, as for the category and the
// mode. onChange must hold a callable, since it is invoked without a check.
Dropdown *dropdown(GameObject *panel, const QString &name, const QStringList &options, QPointF at,
                   std::function<void()> onChange)
{
    auto *d = Place(name, panel, {440, 90}, at)->AddComponent<Dropdown>(options);
    d->SetFontSize(36);
    // The chosen index is dropped here; the handler asks the dropdown for its value.
    d->AddListener([onChange = std::move(onChange)](int) { onChange(); });
    return d;
}

void buildTexts(GameObject *content, Dialog *dialog)
{
    GameObject *title = Row(content, QStringLiteral("TitlePanel"), QStringLiteral("SettingsTitle"), 0, {kWidth, 190});
    input(title, QStringLiteral("Title"), {kWidth - 20, 90}, {0, -40})
        ->AddEndEditListener([dialog](const QString &) { dialog->Title_OnEndEdit(); });
    GameObject *detail =
        Row(content, QStringLiteral("DetailPanel"), QStringLiteral("SettingsDetail"), 0, {kWidth, 290});
    input(detail, QStringLiteral("Detail"), {kWidth - 20, 190}, {0, -40}, true)
        ->AddEndEditListener([dialog](const QString &) { dialog->Detail_OnEndEdit(); });
    GameObject *link = Row(content, QStringLiteral("LinkPanel"), QStringLiteral("SettingsLink"), 0, {kWidth, 240});
    TextInput *address = input(link, QStringLiteral("Link"), {kWidth - 20, 90}, {0, -40});
    address->SetPlaceholder(QStringLiteral("https://"));
    // The link has two listeners: ending the edit stores the address, while each reported change
    // of the text only updates the warning.
    address->AddEndEditListener([dialog](const QString &) { dialog->Link_OnEndEdit(); });
    address->AddValueChangedListener([dialog](const QString &) { dialog->Link_OnValueChanged(); });
    // The warning starts hidden and is switched by Link_OnValueChanged, which the controller also
    // calls once when it fills the field.
    Label(QStringLiteral("LinkWarning"), link, Localization::Text(QStringLiteral("SettingsLinkNotWeb")),
          {kWidth - 20, 44}, {0, -108}, 30, UiTheme::warningText(), false, Qt::AlignLeft | Qt::AlignVCenter)
        ->gameObject()
        ->SetActive(false);
    GameObject *category = Row(content, QStringLiteral("CategoryPanel"), QStringLiteral("SettingsCategory"), 0);
    // Built without options; Start fills in the translated category names before it selects one.
    dropdown(category, QStringLiteral("Category"), {}, {230, 0}, [dialog] { dialog->Category_OnValueChanged(); });
}

void buildCanvas(GameObject *content, Dialog *dialog)
{
    GameObject *size = Row(content, QStringLiteral("CanvasSize"), QStringLiteral("SettingsCanvasSize"), 0,
                           {kWidth, 320});
    // The two sides lie 120 apart, which leaves 30 between inputs that are 90 high.
    canvasSide(size, dialog, QStringLiteral("Width"), QStringLiteral("SettingsWidth"), 20);
    canvasSide(size, dialog, QStringLiteral("Height"), QStringLiteral("SettingsHeight"), -100);

    GameObject *resolution = Row(content, QStringLiteral("ImageResolution"),
                                 QStringLiteral("SettingsImageResolution"), 0, {kWidth, 210});
    ExplanationButton(resolution, [dialog] { dialog->MenuImageResolutionExplanation_OnClick(); })
        ->gameObject()
        ->SetLocalPosition({410, 60});
    GameObject *sliderObject = Place(QStringLiteral("ImageResolutionSlider"), resolution, {560, 70}, {-150, -40});
    auto *slider = sliderObject->AddComponent<Slider>(1, 4, 4);
    slider->SetRange(1, 4, true);
    slider->SetColors(UiTheme::accent(), UiTheme::track());
    slider->AddListener([dialog](double) { dialog->ImageResolutionSlider_OnValueChanged(); });
    // Left empty here; showImageResolution writes the picture size for the current slider step.
    Label(QStringLiteral("Value"), resolution, QString(), {260, 80}, {320, -40}, 38, UiTheme::text(), true);
}

void buildMode(GameObject *content, Dialog *dialog)
{
    GameObject *mode = Row(content, QStringLiteral("ModePanel"), QStringLiteral("SettingsMode"), 0);
    dropdown(mode, QStringLiteral("Mode"), {}, {230, 0}, [dialog] { dialog->Mode_OnValueChanged(); });

    // The tree line settings sit in one panel so that the controller can show or hide them
    // together when the mode changes.
    GameObject *tree = Row(content, QStringLiteral("FamilyTreePert"), QStringLiteral("SettingsTreeLines"), 0,
                           {kWidth, 400});
    auto *back = Place(QStringLiteral("Back"), tree, {kWidth, 400}, {0, 0})
                     ->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::page());
    back->SetRoundness(24);
    back->SetRaycastTarget(false);
    // The backdrop is added after Row has set up the panel, so it is moved to the first place
    // among the children to lie behind the others.
    tree->Find(QStringLiteral("Back"))->SetSiblingIndex(0);
    caption(tree, QStringLiteral("SettingsLineColor"), 45);
    ColorSwatch(tree, QStringLiteral("LineColor"), [dialog] { dialog->LineColor_OnClick(); }, 230)
        ->SetLocalPosition({340, 45});
    caption(tree, QStringLiteral("SettingsLineType"), -60);
    // The position in this list is cast straight to LineType by the controller, so the order must
    // follow the values of that enum.
    dropdown(tree, QStringLiteral("LineType"),
             {Localization::Text(QStringLiteral("LineTypeStraight")), Localization::Text(QStringLiteral("LineTypeDash")),
              Localization::Text(QStringLiteral("LineTypeDash2"))},
             {230, -60}, [dialog] { dialog->LineType_OnValueChanged(); });
    caption(tree, QStringLiteral("SettingsLineWidth"), -160);
    QStringList widths;
    // Index 0 stands for width 1, so the controller subtracts one to show a width and adds one to
    // store it: width 4 is index 3.
    for (int w = 1; w <= 10; ++w)
        widths << QString::number(w);
    dropdown(tree, QStringLiteral("LineWidth"), widths, {230, -160}, [dialog] { dialog->LineWidth_OnValueChanged(); });
}

void buildTemplates(GameObject *content, Dialog *dialog)
{
    GameObject *panel = Row(content, QStringLiteral("DefaultTemplate"), QStringLiteral("SettingsDefaultTemplate"),
                            0, {kWidth, 420});
    ExplanationButton(panel, [dialog] { dialog->MenuDefaultTemplateExplanation_OnClick(); })
        ->gameObject()
        ->SetLocalPosition({410, 165});
    struct Look
    {
        const char *key;
        Color fill;
        ShapeType shape;
    };
    const Look looks[] = {{"SettingsTemplate1", Color::white(), ShapeType::Rectangle},
                          {"SettingsTemplate2", Color::clear(), ShapeType::Ellipse},
                          {"SettingsTemplate3", Color::clear(), ShapeType::Rectangle}};
    for (int i = 0; i < 3; ++i) {
        // The rows are centred at 60, -50 and -160; with grounds 96 high this leaves 14 between
        // them.
        const qreal y = 60 - i * 110;
        // A small node in the look the template gives a new person, on a tint that a clear one shows.
        auto *ground = Place(QStringLiteral("Ground%1").arg(i + 1), panel, {96, 96}, {-400, y})
                           ->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::track());
        ground->SetRoundness(18);
        ground->SetRaycastTarget(false);
        auto *sample = Place(QStringLiteral("Sample%1").arg(i + 1), panel, {80, 80}, {-400, y})
                           ->AddComponent<VectorShape>(looks[i].shape, looks[i].fill);
        sample->SetRoundness(looks[i].shape == ShapeType::Rectangle ? 14 : 0);
        sample->SetOutline(UiTheme::textSoft(), 3);
        sample->SetRaycastTarget(false);
        Label(QStringLiteral("Label%1").arg(i + 1), panel, Localization::Text(QString::fromLatin1(looks[i].key)),
              {560, 80}, {-60, y}, 36, UiTheme::text(), false, Qt::AlignLeft | Qt::AlignVCenter)
            ->SetFitWidth(true, 22);
        // The number in the name is the template number that gets stored, from 1 to 3, and the
        // controller reads the choice from this name.
        GameObject *toggleObject = Place(QStringLiteral("IsTemplate%1").arg(i + 1), panel, {140, 72}, {380, y});
        auto *toggle = toggleObject->AddComponent<Toggle>();
        toggle->SetColors(UiTheme::accent(), UiTheme::track());
        // All three toggles share one handler, so each passes its own object to tell which one was
        // used.
        toggle->AddListener([dialog, toggleObject](bool) { dialog->IsDefaultTmplate_OnValueChanged(toggleObject); });
    }
}

} // namespace

GameObject *ConfigDiagramDialog::Make()
{
    GameObject *root = Layer(EditorTags::DialogConfigDiagram, kDialogOrder);
    GameObject *canvas = Card(QStringLiteral("ConfigDiagramCanvas"), root, {1000, 1680}, {0, 20});
    // The controller is a component of the card and not of the root: Of searches for it there, and
    // closing destroys the card's parent, which is the root.
    auto *dialog = canvas->AddComponent<ConfigDiagramDialogController>();
    Label(QStringLiteral("Heading"), canvas, Localization::Text(QStringLiteral("SettingsHeading")), {kWidth, 90},
          {0, 770}, 48, UiTheme::text(), true);
    // The view covers -650 to 720 in height, between the button, which ends at -690, and the
    // heading, which begins at 725.
    ScrollView *view = ScrollView::Build(canvas, QStringLiteral("ScrollView"), {kWidth + 40, 1370}, 0);
    view->gameObject()->SetLocalPosition({0, 35});
    view->SetAxes(false, true);
    GameObject *content = view->content();
    // The order of these calls is the order of the panels from top to bottom. Each is created at
    // height 0, and the controller's relayout gives it its real place.
    buildTexts(content, dialog);
    buildCanvas(content, dialog);
    buildMode(content, dialog);
    buildTemplates(content, dialog);
    TextButton(QStringLiteral("CloseButton"), canvas, Localization::Text(QStringLiteral("DialogDone")), {420, 120},
               {0, -750}, ButtonKind::Accent, [dialog] { dialog->Close_OnClick(); });
    return root;
}

} // namespace relmap
