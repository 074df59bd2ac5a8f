/*
 * Builds the relation and group dialogs and carries each change from their controls into the
 * diagram. Each dialog works on its own copy of the node's record: a control's listener calls a
 * handler, the handler alters the copy through edit(), and apply() sends the whole copy to the
 * session's edits. The static Make functions create the controls first; Start() later fills them
 * from the record and only then lets the handlers act. The joined persons are the exception, as
 * they stay in the list view until Close_OnClick() collects them and ends the session. Install()
 * registers both Make functions under their dialog tags.
 */
#include "dialogs/LinkNodeDialogs.h"

#include "dialogs/ColorPickerController.h"
#include "dialogs/DialogLook.h"
#include "dialogs/PersonListView.h"
#include "dialogs/PersonsListViewController.h"
#include "dialogs/PictureDropTarget.h"
#include "dialogs/ScrollIndicator.h"
#include "dialogs/SettingsLook.h"
#include "editor/Common.h"
#include "editor/DefaultPictures.h"
#include "editor/EditorTags.h"
#include "editor/GameController.h"
#include "editor/NodeController.h"
#include "editor/RelationController.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "pictures/TextureHelper.h"
#include "platform/Localization.h"

#include <cmath>

namespace relmap {

namespace {

using namespace DialogLook;
using namespace SettingsLook;

// Width of the rows; on the 1000 wide card it leaves 40 free on either side.
constexpr qreal kWidth = 920;
constexpr qreal kPanelGap = 16;

// The listener gets the index of the chosen option, so the order of `options` must match the
// values the handler derives from that index. The dropdown is placed at height 0 of its parent; a
// panel with several lines moves it afterwards.
Dropdown *dropdown(GameObject *row, const QString &name, const QStringList &options,
                   std::function<void(int)> on, qreal x = 230)
{
    auto *d = Place(name, row, {440, 90}, {x, 0})->AddComponent<Dropdown>(options);
    d->SetFontSize(36);
    d->AddListener(std::move(on));
    return d;
}

// Looks up the child named "Color", whose shape shows the current colour. Gives null when the
// button, the child or its shape is missing, so users of the stored swatches test them first.
VectorShape *swatchOf(GameObject *button)
{
    GameObject *c = button ? button->Find(QStringLiteral("Color")) : nullptr;
    return c ? c->GetComponent<VectorShape>() : nullptr;
}

// The controls both dialogs show, top to bottom in a scroll view above the person list.
struct Built
{
    // `content` scrolls and takes the further rows of each kind, while `canvas` holds what stays
    // in place below it.
    GameObject *root, *canvas, *content;
};

// Needs the dialog component to exist already, since the controls are stored in its fields and
// _kind decides which options are offered. `labelBack` and `labelFore` are object names, not shown
// texts. Rows are added without a final position; stack() sets that once the last row is in.
Built buildCommon(LinkNodeDialog *d, GameObject *root, const char *canvasName, const char *titleKey,
                  const char *labelBack, const char *labelFore)
{
    // Above the bottom banner the dialog shows.
    GameObject *canvas = Card(QString::fromLatin1(canvasName), root, {1000, 1400}, {0, 230});
    // Kept because the picture picker is later handed this canvas.
    d->_camvasTransform = canvas;
    Label(QStringLiteral("Title"), canvas, Localized(titleKey), {kWidth, 80}, {0, 650}, 46, UiTheme::text(), true);
    ScrollView *view = ScrollView::Build(canvas, QStringLiteral("ScrollView"), {kWidth + 40, 560}, 0);
    view->gameObject()->SetLocalPosition({0, 330});
    view->SetAxes(false, true);
    ScrollIndicator::Attach(view);
    GameObject *content = view->content();

    GameObject *name =
        Row(content, QStringLiteral("NamePanel"), QStringLiteral("DialogName"), 0, {kWidth, 190});
    // Lies behind the input and is larger, 920 x 114 against 896 x 96, so a rim of 12 at the sides
    // and 9 above and below can show. It starts transparent and is handed to the name check on
    // closing.
    GameObject *back = Place(QStringLiteral("NameBackground"), name, {kWidth, 114}, {0, -40});
    d->_nameBackground = back->AddComponent<VectorShape>(ShapeType::Rectangle, Color::clear());
    d->_nameBackground->SetRoundness(44);
    d->_nameBackground->SetRaycastTarget(false);
    d->_name = Place(QStringLiteral("Name"), name, {kWidth - 24, 96}, {0, -40})->AddComponent<TextInput>();
    d->_name->SetFontSize(38);
    d->_name->AddEndEditListener([d](const QString &t) { d->Name_OnEndEdit(t); });

    GameObject *picture =
        Row(content, QStringLiteral("ImagePanel"), QStringLiteral("LinkDialogPicture"), 0, {kWidth, 420});
    // Only displays the picture: it has no click listener, and the buttons beside it do the
    // picking. It does take dropped pictures, see below.
    d->_imageButton = Place(QStringLiteral("ImageButton"), picture, {250, 250}, {-300, -30})
                          ->AddComponent<VectorShape>(ShapeType::Rectangle, Color::white());
    d->_imageButton->SetOutline(UiTheme::border(), 3);
    d->_imageButton->SetRaycastTarget(false);
    struct Action
    {
        const char *name, *key;
        std::function<void()> onClick;
    };
    const Action actions[] = {
        {"PhotoButton", "LinkDialogPhoto", [d] { d->Image_OnClick(); }},
        {"IconButton", "LinkDialogIcon", [d] { d->MenuIcon_OnClick(); }},
        {"RotateButton", "BackgroundRotate", [d] { d->ImageRotate_OnClick(); }},
        {"ClearButton", "BackgroundClear", [d] { d->Image_Clear(); }},
    };
    // The four buttons sit at 120, 32, -56 and -144. With a height of 76 and a step of 88 they are
    // 12 apart, and the last ends at -182, inside the panel's lower edge at -210. A fifth would
    // not fit.
    qreal y = 120;
    for (const Action &a : actions) {
        TextButton(QString::fromLatin1(a.name), picture, Localized(a.key), {330, 76}, {5, y}, ButtonKind::Soft,
                   a.onClick);
        y -= 88;
    }
    // The picture and the button that picks one both take a dropped or pasted picture.
    for (const char *target : {"ImageButton", "PhotoButton"})
        PictureDropTarget::Attach(picture->Find(QString::fromLatin1(target)),
                                  [d](const PicturePicker::Source &s) { d->Image_OnPicture(s); });
    GameObject *frame = Place(QStringLiteral("Frame"), picture, {250, 90}, {335, -100});
    Label(QStringLiteral("ShapeCaption"), picture, Localized("LinkDialogShape"), {250, 60}, {335, -20}, 32,
          UiTheme::textSoft());
    // The chosen index is cast straight to ImageType, so the names must come in the order of that
    // enum.
    d->_imageType =
        Place(QStringLiteral("ImageType"), frame, {250, 90}, {0, 0})
            ->AddComponent<Dropdown>(NodeDialogHelper::PictureShapeNames());
    d->_imageType->SetFontSize(34);
    d->_imageType->AddListener([d](int i) { d->ImageType_OnValueChanged(i); });

    GameObject *display =
        Row(content, QStringLiteral("DisplayType"), QStringLiteral("LinkDialogDisplayType"), 0);
    QStringList displayNames = Localized(
        {"DisplayStringHorizontal", "DisplayStringVertical", "DisplayImageOnly", "DisplayImageAndString"});
    // The relation's extra choice goes last, so the first four keep the same index, and thus the
    // same stored value, in both dialogs.
    if (d->_kind == NodeKind::Relation)
        displayNames << Localized("DisplayStringAndImage");
    d->_displayType = dropdown(display, QStringLiteral("DisplayType"), displayNames,
                               [d](int i) { d->DisplayType_OnValueChanged(i); });

    // The slider counts in tenths of the scale: 3 stands for 0.3 and 20 for 2. The input beside it
    // shows the scale itself.
    GameObject *size = Row(content, QStringLiteral("SizePanel"), QStringLiteral("LinkDialogSize"), 0);
    d->_sizeSlider =
        Place(QStringLiteral("SizeSlider"), size, {400, 70}, {40, 0})->AddComponent<Slider>(3, 20, 10);
    d->_sizeSlider->SetRange(3, 20, true);
    d->_sizeSlider->SetColors(UiTheme::accent(), UiTheme::track());
    d->_sizeSlider->AddListener([d](double v) { d->ObjectScale_OnValueChanged(v); });
    d->_sizeInput = Place(QStringLiteral("SizeInput"), size, {150, 90}, {370, 0})->AddComponent<TextInput>();
    d->_sizeInput->SetFontSize(36);
    d->_sizeInput->SetCharacterLimit(8);
    d->_sizeInput->SetContentType(TextInput::ContentType::DecimalNumber);
    d->_sizeInput->AddEndEditListener([d](const QString &t) { d->ObjectScale_OnEndEdit(t); });

    GameObject *label =
        Row(content, QStringLiteral("LabelPanel"), QStringLiteral("LinkDialogLabelColors"), 0);
    d->_backColor = swatchOf(ColorSwatch(
        label, QString::fromLatin1(labelBack), [d] { d->BackColor_OnClick(); }, 90));
    d->_foreColor = swatchOf(ColorSwatch(
        label, QString::fromLatin1(labelFore), [d] { d->ForeColor_OnClick(); }, 350));

    GameObject *frameRow = Row(content, QStringLiteral("IsFramePanel"), QStringLiteral("LinkDialogFrame"), 0);
    GameObject *isFrame = Place(QStringLiteral("IsFrame"), frameRow, {kWidth, 110}, {0, 0});
    d->_isFrame = Switch(
        isFrame, QStringLiteral("Switch"), [d](bool on) { d->IsFrame_OnValueChanged(on); }, 90);
    d->_frameColor = swatchOf(ColorSwatch(
        isFrame, QStringLiteral("FrameColor"), [d] { d->FrameColor_OnClick(); }, 350));
    return {root, canvas, content};
}

// Lines are laid out from the top edge down, 100 apart. A height of 540 puts them at 120, 20 and
// -80, leaving room for the relation's arrow line at -190; a height of 420 puts them at 60, -40
// and -140 with no room to spare for another.
GameObject *buildLines(LinkNodeDialog *d, GameObject *content, qreal height)
{
    GameObject *lines =
        Row(content, QStringLiteral("LinePanel"), QStringLiteral("LinkDialogLines"), 0, {kWidth, height});
    qreal y = height / 2 - 150;
    Label(QStringLiteral("CaptionLineColor"), lines, Localized("SettingsLineColor"), {400, 80}, {-250, y}, 36,
          UiTheme::textSoft(), false, Qt::AlignLeft | Qt::AlignVCenter);
    d->_lineColor = swatchOf(ColorSwatch(
        lines, QStringLiteral("LineColor"), [d] { d->LineColor_OnClick(); }, 230));
    // ColorSwatch is given an x but no y, so the button is found again by its name and moved to
    // the height of its line.
    lines->Find(QStringLiteral("LineColor"))->SetLocalPosition({340, y});
    y -= 100;
    Label(QStringLiteral("CaptionLineType"), lines, Localized("SettingsLineType"), {400, 80}, {-250, y}, 36,
          UiTheme::textSoft(), false, Qt::AlignLeft | Qt::AlignVCenter);
    d->_lineType = dropdown(lines, QStringLiteral("LineType"),
                            Localized({"LineTypeStraight", "LineTypeDash", "LineTypeDash2"}),
                            [d](int i) { d->LineType_OnValueChanged(i); });
    d->_lineType->gameObject()->SetLocalPosition({230, y});
    y -= 100;
    Label(QStringLiteral("CaptionLineWidth"), lines, Localized("SettingsLineWidth"), {400, 80}, {-250, y}, 36,
          UiTheme::textSoft(), false, Qt::AlignLeft | Qt::AlignVCenter);
    // Option 0 is width 1 and option 9 is width 10; loading and storing shift by one accordingly.
    QStringList widths;
    for (int w = 1; w <= 10; ++w)
        widths << QString::number(w);
    d->_lineWidth =
        dropdown(lines, QStringLiteral("LineWidth"), widths, [d](int i) { d->LineWidth_OnValueChanged(i); });
    d->_lineWidth->gameObject()->SetLocalPosition({230, y});
    return lines;
}

// Places the rows one below the other in the order of the content's children, so it must run after
// the last row is added. Positions are row centres and y falls downwards: the name row, 190 high,
// goes to -(16 + 95) = -111, and the picture row, 420 high, then starts at 222 and goes to -432.
// The final `top` includes a gap below the last row and becomes the scrollable height.
void stack(GameObject *content)
{
    qreal top = kPanelGap;
    for (GameObject *panel : content->children()) {
        const qreal h = panel->size().height();
        panel->SetLocalPosition({0, -(top + h / 2)});
        top += h + kPanelGap;
    }
    content->SetSize({content->size().width(), top});
}

// These go on the canvas instead of the scrolled content, so they stay visible. The scroll view
// ends at y = 50, the list spans 0 to -500 and the buttons begin at -570.
void buildBottom(LinkNodeDialog *d, GameObject *canvas)
{
    Label(QStringLiteral("PersonListCaption"), canvas, Localized("PersonListTitle"), {kWidth, 56}, {0, 20}, 32,
          UiTheme::textSoft(), true, Qt::AlignLeft | Qt::AlignVCenter);
    d->_personList = PersonListView::Build(canvas, {kWidth, 500}, {0, -250});
    TextButton(QStringLiteral("DeleteButton"), canvas, Localized("ItemDelete"), {400, 90}, {-230, -615},
               ButtonKind::Soft, [d] { d->Delete_OnClick(); });
    TextButton(QStringLiteral("CloseButton"), canvas, Localized("Close"), {400, 90}, {230, -615}, ButtonKind::Accent,
               [d] { d->Close_OnClick(); });
}

// Must come before any control is built: the dialog's constructor settles _kind and
// _frameMarksChanged, and Start() needs the id copied here to find the record. The new layer is
// handed back through `root`.
template <typename Dialog> Dialog *attach(const QString &tag, GameObject *&root, const DialogRequest &request)
{
    root = Layer(tag, kDialogOrder);
    auto *d = root->AddComponent<Dialog>();
    d->_isNew = request.isNew;
    d->_nodeId = request.id;
    return d;
}

} // namespace

// Copies the record from the session and shows it in the controls. The setters used are the
// WithoutNotify ones where a control has a listener, so loading is not mistaken for input by the
// user.
void LinkNodeDialog::Start()
{
    _common = Common::Find();
    if (_common) {
        if (auto r = _common->edits().recordOf(_kind, _nodeId))
            m_record = *r;
    }
    edit([this](auto &r) {
        if (_name) {
            _name->SetTextWithoutNotify(r.Name);
            _name->Focus();
        }
        if (_imageType)
            _imageType->SetValueWithoutNotify(int(r.ImageType));
        if (_displayType)
            _displayType->SetValueWithoutNotify(int(r.DisplayType));
        if (_backColor)
            _backColor->SetColor(r.BackColor);
        if (_foreColor)
            _foreColor->SetColor(r.ForeColor);
        if (_isFrame)
            _isFrame->SetIsOnWithoutNotify(r.IsFrame);
        if (_frameColor)
            _frameColor->SetColor(r.FrameColor);
        if (_lineColor)
            _lineColor->SetColor(r.LineColor);
        if (_lineType)
            _lineType->SetValueWithoutNotify(int(r.LineType));
        // Widths count from 1 and options from 0: width 3 selects option 2.
        if (_lineWidth)
            _lineWidth->SetValueWithoutNotify(r.LineWidth - 1);
    });
    showPicture();
    showScale();
    loadOwn();
    // Cleared only after every control holds its value. Until then ready() is false and the
    // handlers leave the record alone.
    m_loading = false;
    _isChanged = false;
    NodeDialogHelper::ShowBanner(true);
}

// Sends the whole record, not just the altered field. Passing false does not clear an earlier
// mark; the change still reaches the session but does not by itself make the dialog count as
// changed on closing.
void LinkNodeDialog::apply(bool marksChanged)
{
    if (marksChanged)
        _isChanged = true;
    if (_common)
        _common->edits().ChangeRecord(m_record);
}

// Redraws the preview from the record. The placeholder for a missing picture goes only to the
// preview; the record's picture stays null.
void LinkNodeDialog::showPicture()
{
    if (!_imageButton)
        return;
    TexturePtr picture;
    edit([&](auto &r) { picture = r.Picture; });
    _imageButton->SetFillTexture(picture ? picture : DefaultPictures::NoImage());
    int shape = 0;
    edit([&](auto &r) { shape = int(r.ImageType); });
    TextureHelper::UpdateShapeImageType(_imageButton, shape, NodeDialogHelper::kPictureRoundness);
}

// Shows one scale in both controls: 1.2 gives the text "1.2" and slider position 12. Seven digits
// hide the noise of widening a float, so 0.3f reads "0.3" and not 0.3000000119. Neither setter
// notifies, so the two controls don't set off each other's handlers.
void LinkNodeDialog::showScale()
{
    float scale = 1;
    edit([&](auto &r) { scale = r.ObjectScale; });
    if (_sizeInput)
        _sizeInput->SetTextWithoutNotify(QString::number(double(scale), 'g', 7));
    if (_sizeSlider)
        _sizeSlider->SetValueWithoutNotify(double(scale) * 10);
}

void LinkNodeDialog::Name_OnEndEdit(const QString &text)
{
    if (!ready())
        return;
    // Compared before storing, because closing runs this again with the text as it stands. Without
    // the test each close would mark the dialog as changed.
    bool differs = false;
    edit([&](auto &r) {
        differs = r.Name != text;
        r.Name = text;
    });
    if (differs)
        apply(true);
}

void LinkNodeDialog::ObjectScale_OnEndEdit(const QString &text)
{
    if (!ready())
        return;
    // The parsed scale can differ from what was typed, so showScale() writes the stored value back
    // into the input as well as moving the slider.
    const float scale = ParseScale(text);
    edit([&](auto &r) { r.ObjectScale = scale; });
    showScale();
    apply(true);
}

void LinkNodeDialog::ObjectScale_OnValueChanged(double value)
{
    if (!ready())
        return;
    // Rounded to a whole tenth before storing: 12.4 becomes 12 and is stored as 1.2.
    edit([&](auto &r) { r.ObjectScale = float(std::round(value) * 0.1); });
    showScale();
    apply(true);
}

void LinkNodeDialog::ImageType_OnValueChanged(int index)
{
    if (!ready())
        return;
    edit([&](auto &r) { r.ImageType = relmap::ImageType(index); });
    showPicture();
    // A new shape is sent to the session but does not mark the dialog as changed.
    apply(false);
}

void LinkNodeDialog::DisplayType_OnValueChanged(int index)
{
    if (!ready())
        return;
    // The cast takes its type from the record's own field, so the same line compiles for a
    // relation and for a group.
    edit([&](auto &r) { r.DisplayType = decltype(r.DisplayType)(index); });
    apply(true);
}

void LinkNodeDialog::IsFrame_OnValueChanged(bool on)
{
    if (!ready())
        return;
    edit([&](auto &r) { r.IsFrame = on; });
    // Marks a change for a group but not for a relation, whose constructor turns the flag off.
    apply(_frameMarksChanged);
}

void LinkNodeDialog::LineType_OnValueChanged(int index)
{
    if (!ready())
        return;
    edit([&](auto &r) { r.LineType = relmap::LineType(index); });
    apply(true);
}

void LinkNodeDialog::LineWidth_OnValueChanged(int index)
{
    if (!ready())
        return;
    // Option 0 stands for width 1, the reverse of the shift made on loading.
    edit([&](auto &r) { r.LineWidth = index + 1; });
    apply(true);
}

// Passes an empty source, so a click and a dropped picture run through the same code.
void LinkNodeDialog::Image_OnClick()
{
    Image_OnPicture({});
}

// ready() also guards the use of _common below. The record changes only inside the callback, so a
// pick that delivers nothing leaves picture and change mark as they were.
void LinkNodeDialog::Image_OnPicture(const PicturePicker::Source &source)
{
    if (!ready())
        return;
    NodeDialogHelper::PickPicture(_camvasTransform, _common->edits().config().AdjustImageSize(), source,
                                  [this](const TexturePtr &picture) {
                                      edit([&](auto &r) { r.Picture = picture; });
                                      showPicture();
                                      apply(true);
                                  });
}

void LinkNodeDialog::Image_Clear()
{
    if (!ready())
        return;
    edit([](auto &r) { r.Picture.reset(); });
    showPicture();
    apply(true);
}

void LinkNodeDialog::ImageRotate_OnClick()
{
    if (!ready())
        return;
    // Works on the picture as it now stands, so repeated presses add up.
    edit([](auto &r) { r.Picture = NodeDialogHelper::Rotated(r.Picture); });
    showPicture();
    apply(true);
}

void LinkNodeDialog::MenuIcon_OnClick()
{
    if (!ready())
        return;
    NodeDialogHelper::PickIcon(*_common, [this](const TexturePtr &icon) {
        // The record gets the result of CopyPicture, not the icon's own texture pointer.
        edit([&](auto &r) { r.Picture = TextureHelper::CopyPicture(icon); });
        showPicture();
        apply(true);
    });
}

// Common path of the colour buttons, including their ready() test. `store` has to run before
// apply(), which sends the record as it stands at that moment. It is moved into the callback
// because the picker may call it after this function has returned.
void LinkNodeDialog::pickColor(Color current, std::function<void(const Color &)> store, VectorShape *swatch)
{
    if (!ready())
        return;
    ColorPickerController::Open(*_common, current, [this, store = std::move(store), swatch](const Color &c) {
        store(c);
        if (swatch)
            swatch->SetColor(c);
        apply(true);
    });
}

// Writes out one click handler per colour: it reads the current value as the picker's start and
// hands over a function that stores the new one. edit() compiles its lambda for both Relation and
// Group, so `Field` must exist in both; a colour of one kind alone needs its own handler using
// std::get.
#define RELMAP_COLOR_BUTTON(Handler, Field, Swatch)                                                          \
    void LinkNodeDialog::Handler()                                                                           \
    {                                                                                                        \
        Color c;                                                                                             \
        edit([&](auto &r) { c = r.Field; });                                                                 \
        pickColor(                                                                                           \
            c, [this](const Color &to) { edit([&](auto &r) { r.Field = to; }); }, Swatch);                   \
    }
RELMAP_COLOR_BUTTON(BackColor_OnClick, BackColor, _backColor)
RELMAP_COLOR_BUTTON(ForeColor_OnClick, ForeColor, _foreColor)
RELMAP_COLOR_BUTTON(FrameColor_OnClick, FrameColor, _frameColor)
RELMAP_COLOR_BUTTON(LineColor_OnClick, LineColor, _lineColor)
#undef RELMAP_COLOR_BUTTON

void LinkNodeDialog::Delete_OnClick()
{
    if (!ready())
        return;
    // Takes the name from the input, so a name still being typed is the one passed on. The
    // callback closes directly, without the name check or the collecting of persons that a normal
    // close does.
    NodeDialogHelper::AskDelete(_kind, _name ? _name->text() : QString(), [this] {
        if (_common)
            NodeDialogHelper::DeleteNode(_common->edits(), _isNew, _kind, _nodeId);
        closeDialog();
    });
}

// Ends the session and closes, or returns false and stays open when the dialog counts as changed
// but the name check fails. An unchanged dialog skips that check.
bool LinkNodeDialog::Close_OnClick()
{
    // Typing ends when the input loses the focus, which a tap on the button need not take from it.
    if (_name)
        Name_OnEndEdit(_name->text());
    // Taken after the typed name is stored but before the persons are written. If the name check
    // fails, the persons are put back, so a later apply() cannot send them while the dialog is
    // still open.
    const NodeRecord before = m_record;
    // True means that someone is ticked, not that the ticks differ. A relation with two persons,
    // opened and closed untouched, therefore counts as changed and needs a name.
    if (collectPersons())
        _isChanged = true;
    QString name;
    edit([&](auto &r) { name = r.Name; });
    if (_isChanged && !NodeDialogHelper::NameGiven(name, _nameBackground)) {
        m_record = before;
        return false;
    }
    if (_common) {
        DiagramEdits &edits = _common->edits();
        // The record with its collected persons is sent by the function passed here. The result
        // tells whether the node is still in the diagram and so worth drawing.
        const bool kept = NodeDialogHelper::EndSession(edits, _isNew, _isChanged, _kind, _nodeId,
                                                       [&] { edits.ChangeRecord(m_record); });
        // A new node was hidden while its dialog was up.
        if (kept)
            if (GameObject *node = edits.nodeOf(_kind, _nodeId))
                if (auto *c = node->GetComponent<NodeController>())
                    c->Render();
    }
    closeDialog();
    return true;
}

// Shared end of closing and deleting. It undoes the banner Start() showed and clears the static
// _movingObject flag, which would otherwise outlive the dialog.
void LinkNodeDialog::closeDialog()
{
    gameObject()->Destroy();
    NodeDialogHelper::ShowBanner(false);
    GameController::_movingObject = false;
}

// Order matters: attach the component, add all rows, and only then stack them. The row order here
// is the order on screen.
GameObject *RelationDialogController::Make(const DialogRequest &request)
{
    GameObject *root = nullptr;
    auto *d = attach<RelationDialogController>(EditorTags::DialogEditRelation, root, request);
    const Built b =
        buildCommon(d, root, "RelationEditCanvas", "DialogRelationTitle", "BackColor", "ForeColor");
    // The height of 540 is what leaves room for the arrow line at -190, whose dropdown ends at
    // -235, above the panel's edge at -270.
    GameObject *lines = buildLines(d, b.content, 540);
    Label(QStringLiteral("CaptionLineArrow"), lines, Localized("LinkDialogArrow"), {400, 80}, {-250, -190}, 36,
          UiTheme::textSoft(), false, Qt::AlignLeft | Qt::AlignVCenter);
    d->_lineArrow = dropdown(lines, QStringLiteral("LineArrow"),
                             Localized({"ArrowNothing", "ArrowStart", "ArrowEnd", "ArrowBoth"}),
                             [d](int i) { d->LineArrow_OnValueChanged(i); });
    d->_lineArrow->gameObject()->SetLocalPosition({230, -190});
    GameObject *each =
        Row(b.content, QStringLiteral("IsEachArrowPanel"), QStringLiteral("LinkDialogEachArrow"), 0);
    d->_isEachArrow =
        Switch(each, QStringLiteral("IsEachArrow"), [d](bool on) { d->IsEachArrow_OnClick(on); });
    stack(b.content);
    buildBottom(d, b.canvas);
    return root;
}

// std::get throws if the record holds another kind, so the tag, _kind and the record must agree.
void RelationDialogController::loadOwn()
{
    const auto &r = std::get<Relation>(m_record);
    if (_lineArrow)
        _lineArrow->SetValueWithoutNotify(int(r.ArrowType));
    if (_personList && _common) {
        QStringList ids;
        for (const RelationPerson &end : r.Persons)
            ids << end.PersonID;
        // The list is filled and ticked first; the arrows are then set person by person through
        // their IDs.
        _personList->UpdateListView(_common->GetPersons(), ids);
        for (const RelationPerson &end : r.Persons)
            _personList->SetArrow(end.PersonID, end.ArrowType);
        _personList->SetArrowsShown(r.IsEachArrow);
    }
    if (_isEachArrow)
        _isEachArrow->SetIsOnWithoutNotify(r.IsEachArrow);
}

void RelationDialogController::LineArrow_OnValueChanged(int index)
{
    if (!ready())
        return;
    std::get<Relation>(m_record).ArrowType = ArrowType(index);
    apply(true);
}

void RelationDialogController::IsEachArrow_OnClick(bool on)
{
    // Done before the ready() test, so the list's arrows follow the switch even when nothing may
    // be stored yet.
    if (_personList)
        _personList->SetArrowsShown(on);
    if (!ready())
        return;
    std::get<Relation>(m_record).IsEachArrow = on;
    apply(false);
}

// Replaces the stored ends, together with their arrow types, by the ticked ones. With nobody
// ticked the stored list becomes empty and the result is false, so clearing all ticks does not
// mark a change by itself.
bool RelationDialogController::collectPersons()
{
    if (!_personList)
        return false;
    const std::vector<RelationPerson> ends = _personList->TickedEnds();
    std::get<Relation>(m_record).Persons = QList<RelationPerson>(ends.begin(), ends.end());
    return !ends.empty();
}

GameObject *GroupDialogController::Make(const DialogRequest &request)
{
    GameObject *root = nullptr;
    auto *d = attach<GroupDialogController>(EditorTags::DialogEditGroup, root, request);
    // The label swatches get names of their own here, as the group has a separate background
    // colour for its area.
    const Built b =
        buildCommon(d, root, "GroupEditCanvas", "DialogGroupTitle", "LabelBackColor", "LabelForeColor");
    GameObject *area =
        Row(b.content, QStringLiteral("BackgroundPanel"), QStringLiteral("LinkDialogGroupArea"), 0);
    d->_groupBackColor = swatchOf(ColorSwatch(
        area, QStringLiteral("BackgroundColor"), [d] { d->GroupBackColor_OnClick(); }, 350));
    buildLines(d, b.content, 420);
    stack(b.content);
    buildBottom(d, b.canvas);
    return root;
}

void GroupDialogController::loadOwn()
{
    const auto &g = std::get<Group>(m_record);
    if (_groupBackColor)
        _groupBackColor->SetColor(g.GroupBackColor);
    if (_personList && _common)
        _personList->UpdateListView(_common->GetPersons(), g.personIDs);
}

// Stored through std::get, as this colour is handled for groups only. pickColor() does the ready()
// test and sends the record.
void GroupDialogController::GroupBackColor_OnClick()
{
    pickColor(
        std::get<Group>(m_record).GroupBackColor,
        [this](const Color &c) { std::get<Group>(m_record).GroupBackColor = c; }, _groupBackColor);
}

// Like the relation's version, it overwrites the stored IDs even when none is ticked, and only
// then returns false.
bool GroupDialogController::collectPersons()
{
    if (!_personList)
        return false;
    const QStringList ids = _personList->TickedIDs();
    std::get<Group>(m_record).personIDs = ids;
    return !ids.isEmpty();
}

// Uses the same tags that Make gives to the dialog's layer. Assigning replaces a template already
// set for a tag.
void LinkNodeDialogs::Install(Common &common)
{
    common.dialogTemplates[EditorTags::DialogEditRelation] = RelationDialogController::Make;
    common.dialogTemplates[EditorTags::DialogEditGroup] = GroupDialogController::Make;
}

} // namespace relmap
