/*
 * Builds the editor's object tree in code and registers it as scenes: the full screen, and a bare
 * world for drawing a diagram without menus. Both start with the context object and then the
 * background with its lines and objects areas; the full screen adds controllers, bars and the
 * message box. Tap handlers hold no controller pointers but look them up at the tap. The hooks for
 * sharing and uploads are read while the screen is built, so they have to be plugged in before
 * that.
 */
#include "editor/DiagramScene.h"

#include "editor/BackgroundController.h"
#include "editor/ClickControler.h"
#include "editor/Common.h"
#include "editor/DefaultPictures.h"
#include "editor/DiagramEdits.h"
#include "editor/DiagramJson.h"
#include "editor/CloudUpload.h"
#include "editor/ConnectionController.h"
#include "editor/DiagramSharing.h"
#include "editor/EditorLineDrawer.h"
#include "editor/EditorTags.h"
#include "editor/FindController.h"
#include "editor/GameController.h"
#include "editor/NodeParts.h"
#include "editor/NodeTemplates.h"
#include "editor/PinchInOutController.h"
#include "editor/UndoRedoController.h"
#include "engine/BoxCollider2D.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"
#include "ui/MsgBoxLook.h"

#include <QPixmapCache>

#include <algorithm>

namespace relmap {

namespace {

const QColor kHeader(0x2f, 0x5d, 0x8a);
const Color kButton = Color::fromQColor(QColor(0x46, 0x7f, 0xb8));
const Color kTrack = Color::fromQColor(QColor(0xc8, 0xd2, 0xdc));
// The find bar hangs this far below the canvas's top edge, so it moves with the header's height.
constexpr qreal kHeaderHeight = 200;
// Two rows: the buttons that make nodes or open the diagram's dialogs, then the zoom controls.
constexpr qreal kMainMenuHeight = 420;
// Measured from the menu's middle, upwards positive: 420 / 2 - 100 puts the row's centre 110 above
// the menu's bottom.
constexpr qreal kZoomRowY = -100;

// The pivot is the point of the rectangle that lands on the position, counted from the anchor on
// the parent; nullopt leaves the object unanchored. A fully transparent fill adds no Image at all,
// which leaves callers free to add a graphic of their own.
GameObject *panel(const QString &name, GameObject *parent, QSizeF size, std::optional<QPointF> anchor,
                  QPointF pivot, QPointF position, Color fill)
{
    GameObject *o = GameObject::Create(name, parent);
    o->SetRect(size, pivot);
    o->SetAnchor(anchor);
    o->SetLocalPosition(position);
    // Panels only paint: taps go to the hit boxes and controls on them.
    if (fill.a > 0)
        o->AddComponent<Image>(TexturePtr(), fill)->SetRaycastTarget(false);
    return o;
}

// An empty onClick is allowed and gives a greyed button that cannot be pressed, so a missing
// feature keeps its place in the layout.
GameObject *button(const QString &name, GameObject *parent, const QString &label, QPointF anchor,
                   QPointF position, std::function<void()> onClick, QSizeF size = {200, 120})
{
    GameObject *o = panel(name, parent, size, anchor, {0.5, 0.5}, position, Color::clear());
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle, kButton);
    shape->SetRoundness(24);
    auto *b = o->AddComponent<Button>();
    b->SetTargetGraphic(shape);
    // Read before the move below, which leaves onClick in an unspecified state.
    const bool usable = bool(onClick);
    b->AddListener(std::move(onClick));
    GameObject *caption =
        panel(QStringLiteral("Text"), o, size, QPointF(0.5, 0.5), {0.5, 0.5}, {0, 0}, Color::clear());
    auto *text = caption->AddComponent<Text>(label, 36);
    text->SetColor(Color::white());
    text->SetBold(true);
    text->SetAlignment(Qt::AlignCenter);
    // Nodes dragged under the header uncover its captions on every frame.
    text->SetCachedWhole(true);
    if (!usable) {
        b->SetInteractable(false);
        b->SetTints(Color::white(), Color::white(), UiTheme::disabledButtonTint());
        // The button's tints act on its target graphic, the shape; the caption is a separate
        // object and needs the disabled tint itself.
        text->SetStateTint(UiTheme::disabledButtonTint());
    }
    return o;
}

// Makes the text without content; a caller that knows the words sets them through the returned
// object's Text component, as the main menu does with its two status labels.
GameObject *label(const QString &name, GameObject *parent, QSizeF size, QPointF anchor, QPointF position,
                  int pixelSize, Color color)
{
    GameObject *o = panel(name, parent, size, anchor, {0.5, 0.5}, position, Color::clear());
    NodeParts::AddText(o, pixelSize, true)->SetColor(color);
    return o;
}

GameController *controller()
{
    return GameController::Find();
}

// One of the screen's controllers on the object tagged "GameController".
template <typename Controller> Controller *onScreen()
{
    // Looked up on every call, so a handler that outlives a screen never keeps a stale pointer.
    // Null when no shown object has the tag or the component is not on it; callers of the wrappers
    // below test for that.
    GameObject *o = GameObject::FindWithTag(EditorTags::GameController);
    return o ? o->GetComponent<Controller>() : nullptr;
}

UndoRedoController *undoRedo()
{
    return onScreen<UndoRedoController>();
}

FindController *finder()
{
    return onScreen<FindController>();
}

// Under the header, shown while finding; it takes the taps on it from the canvas.
void buildFindBar(GameObject *canvas)
{
    constexpr qreal kHeight = 130;
    const qreal width = canvas->size().width();
    GameObject *bar = panel(QStringLiteral("FindBar"), canvas, {width, kHeight}, QPointF(0.5, 1.0), {0.5, 1.0},
                            {0, -kHeaderHeight}, Color::clear());
    bar->SetTag(EditorTags::FindBar);
    // Added here and not through panel's fill, which would switch off its raycast target and let
    // taps fall through to the canvas.
    bar->AddComponent<Image>(TexturePtr(), Color{0.95f, 0.96f, 0.97f, 0.96f});
    // The 560 leaves room for the count and three buttons: the field runs from 20 to width - 540,
    // and the count, 180 wide around width - 430, begins at width - 520, a gap of 20.
    const qreal fieldWidth = width - 560;
    GameObject *field = panel(QStringLiteral("FindField"), bar, {fieldWidth, 96}, QPointF(0.0, 0.5), {0.5, 0.5},
                              {20 + fieldWidth / 2, 0}, Color::clear());
    auto *input = field->AddComponent<TextInput>();
    input->SetPlaceholder(Localization::Text("FindPlaceholder"));
    label(QStringLiteral("FindCount"), bar, {180, 80}, {1.0, 0.5}, {-430, 0}, 34, {0.2f, 0.2f, 0.2f, 1});
    // Makes a handler for one direction: -1 goes to the previous match, 1 to the next. The number
    // is captured by value because the parameter is gone by the time of the tap.
    auto step = [](int by) {
        return [by] {
            if (FindController *f = finder())
                f->Step(by);
        };
    };
    button(QStringLiteral("FindPrevious"), bar, QStringLiteral("↑"), {1.0, 0.5}, {-300, 0}, step(-1), {100, 100});
    button(QStringLiteral("FindNext"), bar, QStringLiteral("↓"), {1.0, 0.5}, {-190, 0}, step(1), {100, 100});
    button(QStringLiteral("FindClose"), bar, QStringLiteral("×"), {1.0, 0.5}, {-70, 0},
           [] {
               if (FindController *f = finder())
                   f->Close();
           }, {100, 100});
    // The find controller hides it when it starts: a look-up by tag finds only what is shown.
}

ConnectionController *connector()
{
    return onScreen<ConnectionController>();
}

// Over the main menu: the connection between two persons in words, or what to do next.
void buildConnectionPanel(GameObject *canvas)
{
    constexpr qreal kHeight = 330;
    const qreal width = canvas->size().width();
    // Pivot and anchor are both at the bottom, so the panel stands exactly on the main menu's top
    // edge and follows kMainMenuHeight.
    GameObject *bar = panel(QStringLiteral("ConnectionPanel"), canvas, {width, kHeight}, QPointF(0.5, 0.0),
                            {0.5, 0.0}, {0, kMainMenuHeight}, Color::clear());
    bar->SetTag(EditorTags::ConnectionPanel);
    bar->AddComponent<Image>(TexturePtr(), Color{0.95f, 0.96f, 0.97f, 0.97f});
    // Text begins at 30 and ends at width - 160, which keeps 30 clear of the close button, whose
    // left edge is at width - 130.
    const qreal textWidth = width - 190;
    auto text = [&](const char *name, qreal height, qreal y, int size, Color color) {
        GameObject *o = panel(QString::fromLatin1(name), bar, {textWidth, height}, QPointF(0.0, 0.5), {0.5, 0.5},
                              {30 + textWidth / 2, y}, Color::clear());
        auto *t = o->AddComponent<Text>(QString(), size);
        t->SetColor(color);
        t->SetWrap(true);
        t->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    };
    // Heights and centres have to fit the panel's 330, that is -165 to 165: these words cover -30
    // to 150 and the kinship line below -155 to -45, so wrapped text in one stays apart from the
    // other.
    text("Words", 180, 60, 34, {0.1f, 0.1f, 0.1f, 1});
    text("Kinship", 110, -100, 32, {0.18f, 0.36f, 0.54f, 1});
    button(QStringLiteral("CloseButton"), bar, QStringLiteral("×"), {1.0, 0.5}, {-80, 0},
           [] {
               if (ConnectionController *c = connector())
                   c->End();
           }, {100, 100});
    // The connection controller hides it when it starts.
}

void buildCanvas()
{
    GameObject *background = GameObject::Create(EditorTags::Background);
    background->SetTag(EditorTags::Background);
    // Taps anywhere off the nodes land on the background, inside the canvas or beyond it.
    background->AddComponent<BoxCollider2D>(QSizeF(1e6, 1e6));
    // Beyond the canvas's edge, at any zoom and pan the view allows: a quiet colour, not the
    // screen's black.
    panel(QStringLiteral("Outside"), background, {2e5, 2e5}, std::nullopt, {0.5, 0.5}, {0, 0}, UiTheme::backdrop());
    // A holder that paints nothing. Its children move with it in the scroll group below, while the
    // wide backdrop and the tap collider hang on the background itself and are not part of that
    // group.
    GameObject *canvasPanel = panel(QStringLiteral("Panel"), background, {2560, 2560}, std::nullopt,
                                    {0.5, 0.5}, {0, 0}, Color::clear());
    panel(QStringLiteral("Behind"), canvasPanel, {2560, 2560}, std::nullopt, {0.5, 0.5}, {0, 0},
          {0.86f, 0.88f, 0.9f, 1});
    panel(QStringLiteral("Image"), canvasPanel, {2560, 2560}, std::nullopt, {0.5, 0.5}, {0, 0},
          Color::white());
    background->AddComponent<BackgroundController>();

    GameObject *lines = GameObject::Create(EditorTags::LinesArea);
    lines->SetTag(EditorTags::LinesArea);
    lines->ChunkChildren();
    GameObject *objects = GameObject::Create(EditorTags::ObjectsArea);
    objects->SetTag(EditorTags::ObjectsArea);
    objects->ChunkChildren();
    // A pan moves the canvas and both areas as one: the view scrolls instead of Qt moving each item.
    background->engine().SetViewScrollGroup({canvasPanel, lines, objects});
}

void buildHeader(GameObject *canvas)
{
    const QSizeF size = canvas->size();
    GameObject *header = panel(QStringLiteral("Header"), canvas, {size.width(), kHeaderHeight},
                               QPointF(0.5, 1.0), {0.5, 1.0}, {0, 0}, Color::fromQColor(kHeader));
    header->SetTag(EditorTags::HeaderMenu);
    // The header's pivot is its top edge, so its rectangle reaches down from its position; the
    // collider is shifted by half the height, -100, to cover the same area.
    header->AddComponent<BoxCollider2D>(QSizeF(size.width(), kHeaderHeight), QPointF(0, -kHeaderHeight / 2));
    button(QStringLiteral("BackButton"), header, Localization::Text("Back"), {0.0, 0.5}, {130, 0},
           [] { controller()->BackScene_OnClicked(); });
    // The title fills what the buttons leave, on a screen of any width.
    label(QStringLiteral("Title"), header, {220, 120}, {0.0, 0.5}, {350, 0}, 52, Color::white());
    button(QStringLiteral("FindButton"), header, Localization::Text("FindButton"), {1.0, 0.5}, {-560, 0},
           [] {
               if (FindController *f = finder())
                   f->Open();
           }, {120, 120});
    // The right-hand buttons are placed by hand from the right edge: Undo covers 490 to 370, Redo
    // 360 to 240 and the 200 wide expand button 230 to 30. Widening one means shifting those to
    // its left.
    button(QStringLiteral("UndoButton"), header, QStringLiteral("↶"), {1.0, 0.5}, {-430, 0},
           [] {
               if (UndoRedoController *u = undoRedo())
                   u->Undo_OnClicked();
           }, {120, 120});
    button(QStringLiteral("RedoButton"), header, QStringLiteral("↷"), {1.0, 0.5}, {-300, 0},
           [] {
               if (UndoRedoController *u = undoRedo())
                   u->Redo_OnClicked();
           }, {120, 120});
    button(QStringLiteral("ExpandButton"), header, QStringLiteral("≡"), {1.0, 0.5}, {-130, 0},
           [] { controller()->ExpandMenu_OnClicked(); });

    // Its top edge is pinned to the header's bottom edge, so it drops below the header and moves
    // with it.
    GameObject *menu = panel(QStringLiteral("MenuBackground"), header, {size.width(), 560}, QPointF(0.5, 0.0),
                             {0.5, 1.0}, {0, 0}, {0.18f, 0.36f, 0.54f, 0.96f});
    struct Entry
    {
        const char *name;
        const char *key;
        std::function<void()> onClick;
    };
    // Sharing, backup and publishing work once the app has plugged the picture export in.
    std::function<void()> share, backup, publish;
    // What is not available now stays an empty function, which button() turns into a disabled
    // button. This is decided once per build of the screen; a hook plugged in later shows only
    // when the scene is built again.
    if (DiagramSharing::_attach)
        share = [] { DiagramSharing::Share_OnClicked(); };
    if (CloudUpload::Available(CloudUpload::Target::Backup))
        backup = [] { CloudUpload::Start(CloudUpload::Target::Backup); };
    if (CloudUpload::Available(CloudUpload::Target::Publish))
        publish = [] { CloudUpload::Start(CloudUpload::Target::Publish); };
    const Entry entries[] = {
        {"ShareButton", "Share", share},
        {"CloudBackupButton", "CloudBackup", backup},
        {"PublishButton", "Publish", publish},
        {"LinkButton", "Link", [] { controller()->Link_OnClicked(); }},
        {"AppReviewButton", "AppReview", [] { controller()->AppReview_OnClicked(); }},
        {"HelpButton", "Help", [] { controller()->Help_OnClicked(); }},
        {"InquiryButton", "Inquiry", [] { controller()->Inquiry_OnClicked(); }},
        {"ConnectionButton", "FindConnection",
         [] {
             // The tap comes from inside the open menu, so the header button's own handler runs
             // first, before the search for a connection begins.
             controller()->ExpandMenu_OnClicked();
             if (ConnectionController *c = connector())
                 c->Begin();
         }},
    };
    int i = 0;
    for (const Entry &e : entries) {
        // Four to a row, filled in the order of entries: i = 5 is column 1 of row 1, so x = -120
        // and y = -260. The eight entries fill two rows; a third row would reach down to -485 and
        // touch the version label, whose top is at -470, so it needs a taller menu.
        const qreal x = -360 + (i % 4) * 240;
        const qreal y = -100 - (i / 4) * 160;
        button(QString::fromLatin1(e.name), menu, Localization::Text(QString::fromLatin1(e.key)), {0.5, 1.0},
               {x, y}, e.onClick, {220, 130});
        ++i;
    }
    label(QStringLiteral("Version"), menu, {600, 60}, {0.5, 0.0}, {0, 60}, 30, Color::white());
    menu->SetActive(false);
}

void buildMainMenu(GameObject *canvas)
{
    const QSizeF size = canvas->size();
    GameObject *menu = panel(QStringLiteral("MainMenu"), canvas, {size.width(), kMainMenuHeight},
                             QPointF(0.5, 0.0), {0.5, 0.0}, {0, 0}, {0.95f, 0.96f, 0.97f, 0.92f});
    menu->SetTag(EditorTags::MainMenu);
    // Here the pivot is the bottom edge, so the collider's centre is shifted up by half the
    // height, the reverse of the header's.
    menu->AddComponent<BoxCollider2D>(QSizeF(size.width(), kMainMenuHeight), QPointF(0, kMainMenuHeight / 2));
    GameObject *slider = panel(QStringLiteral("ScaleSlider"), menu, {460, 80}, QPointF(0.5, 0.5), {0.5, 0.5},
                               {-200, kZoomRowY}, Color::clear());
    auto *zoom = slider->AddComponent<Slider>(2.0, 20.0, 10.0);
    zoom->SetRange(2.0, 20.0, true);
    zoom->SetColors(kButton, kTrack);
    button(QStringLiteral("FitButton"), menu, Localization::Text("Fit"), {1.0, 0.5}, {-390, kZoomRowY}, [] {
        if (GameObject *bg = GameObject::FindWithTag(EditorTags::Background))
            bg->GetComponent<BackgroundController>()->FitCanvas_OnClicked();
    });
    button(QStringLiteral("NeutralButton"), menu, QStringLiteral("1:1"), {1.0, 0.5}, {-170, kZoomRowY}, [] {
        if (GameObject *bg = GameObject::FindWithTag(EditorTags::Background))
            bg->GetComponent<BackgroundController>()->NeutralCanvas_OnClikc();
    });
    // The dialogs' library puts its buttons here.
    const qreal rowHeight = kMainMenuHeight + 2 * kZoomRowY;
    panel(QStringLiteral("NodeMenu"), menu, {size.width(), rowHeight}, QPointF(0.5, 1.0), {0.5, 0.5},
          {0, -rowHeight / 2}, Color::clear());
    // Anchored to the menu's top edge with a positive offset, so both status labels float just
    // above the menu and not in it.
    label(QStringLiteral("Loading"), menu, {300, 60}, {0.5, 1.0}, {0, 40}, 36, {0.2f, 0.2f, 0.2f, 1})
        ->GetComponent<Text>()
        ->SetText(QStringLiteral("…"));
    label(QStringLiteral("AutoSaving"), menu, {300, 50}, {0.0, 1.0}, {170, 30}, 28, {0.4f, 0.4f, 0.4f, 1})
        ->GetComponent<Text>()
        ->SetText(Localization::Text("AutoSaving"));
}

// The editor context on the screen's root object, with the node templates and the line drawing.
GameObject *buildContext()
{
    // The node parts draw from per-item pixmap caches. Qt's default 10 MB holds about one screen of
    // them, so a drag over densely overlapping nodes evicted and repainted them on every frame.
    const QSize screen = Engine::current() ? Engine::current()->screenSize() : Engine::kReferenceScreen;
    // The cache limit counts kilobytes, at four bytes a pixel: a 1080 x 1920 screen gives 64800.
    // The product is an int, which holds it up to about 67 million pixels.
    const int eightScreensKb = 8 * screen.width() * screen.height() * 4 / 1024;
    // The cache is shared by the whole process, so a higher limit set elsewhere is kept and
    // building the scene again does not add to it.
    QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), eightScreensKb));

    // This tag is how onScreen finds the controllers, so they all have to be components of this
    // one object.
    GameObject *root = GameObject::Create(EditorTags::GameController);
    root->SetTag(EditorTags::GameController);
    auto *common = root->AddComponent<Common>();
    // Set while the scene is built, so the context has its templates and default pictures before a
    // diagram text is loaded and asks for nodes.
    common->personTemplate = NodeTemplates::MakePersonNode;
    common->relationTemplate = NodeTemplates::MakeRelationNode;
    common->groupTemplate = NodeTemplates::MakeGroupNode;
    common->defaultPersonPictureImage = DefaultPictures::Person();
    common->defaultNoImage = DefaultPictures::NoImage();
    common->SetLineDrawer(std::make_unique<EditorLineDrawer>(*common));
    return root;
}

} // namespace

void BuildDiagramScene(const DiagramOpening &opening)
{
    GameObject *root = buildContext();
    // Taps are read before the nodes' own updates, so a touch-down that selects a node starts its drag.
    root->AddComponent<ClickControler>();
    root->AddComponent<PinchInOutController>();
    root->AddComponent<GameController>(opening);
    root->AddComponent<UndoRedoController>();
    root->AddComponent<FindController>();
    root->AddComponent<ConnectionController>();
    // The same test as in buildHeader: with the hook set, the component and an enabled share
    // button come together, without it neither does.
    if (DiagramSharing::_attach)
        DiagramSharing::_attach(root);

    // The controllers above already exist by now, so their construction cannot find the
    // background, areas or bars by tag; such look-ups have to wait until they start.
    buildCanvas();

    GameObject *canvas = GameObject::Create(QStringLiteral("Canvas"));
    canvas->AddComponent<Canvas>(10);
    buildMainMenu(canvas);
    // Below the header, whose menu drops over it.
    buildFindBar(canvas);
    buildHeader(canvas);
    // Comes after the main menu because it covers the strip where that menu's status labels float.
    buildConnectionPanel(canvas);

    // The screen's one message box, above everything; it tags the layer and switches it off itself.
    GameObject *msg = GameObject::Create(QStringLiteral("MsgCanvas"));
    msg->AddComponent<Canvas>(100);
    MsgBoxLook::Build(msg);
}

std::shared_ptr<DiagramOpener> RegisterDiagramScene(Engine &engine, std::shared_ptr<DiagramOpener> opener)
{
    // The handler shares ownership of the opener, which therefore lives as long as the
    // registration. Take runs at each load of the scene, not here, so a request can be placed
    // after registering.
    engine.RegisterScene(QStringLiteral("Diagram"), [opener] { BuildDiagramScene(opener->Take()); });
    return opener;
}

void BuildDiagramWorld()
{
    buildContext();
    buildCanvas();
}

bool OpenDiagramWorld(Engine &engine, const DiagramPtr &entry, QString *error)
{
    engine.RegisterScene(QStringLiteral("DiagramWorld"), BuildDiagramWorld);
    engine.LoadScene(QStringLiteral("DiagramWorld"));
    engine.Step(); // the scene is built at the end of this frame
    Common *common = Common::Find();
    GameObject *background = GameObject::FindWithTag(EditorTags::Background);
    // Before the step above there is no context to find. A null entry is noticed only here, so on
    // this failure the scene has already been loaded.
    if (!common || !background || !entry) {
        if (error)
            *error = QStringLiteral("The diagram's world could not be built.");
        return false;
    }
    // The freshly loaded scene has no nodes yet, which is what reading the text expects. If that
    // fails, the entry stays set and the nodes read so far stay on the canvas.
    common->edits().SetEntry(entry);
    if (!JsonHelper::FromJson(entry->DiagramJson, error))
        return false;
    engine.Step(); // every part starts
    // The order matters: the background's controller has started in the step before, the zoom is
    // then set to 1, and only after that is everything redrawn, so the drawing matches that zoom.
    background->GetComponent<BackgroundController>()->NeutralCanvas();
    common->RedrawAll();
    engine.Step(); // the scene's items take what was drawn
    return true;
}

} // namespace relmap
