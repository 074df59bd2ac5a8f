/*
 * Connects the editor's buttons and the Delete key to making, editing, deleting and arranging
 * nodes. NodeMenus::Install wraps the node templates so that new nodes get edit and delete
 * buttons, adds the key handler and fills the main menu's row with tiles. A tap first passes
 * mayAct, which refuses while a dialog, a message or an edit session is open. Making and editing
 * begin a session in DiagramEdits before anything changes, and the dialog opened for it ends that
 * session. Deleting asks first and then removes the node by kind and id, so no node pointer is
 * held meanwhile.
 */
#include "dialogs/NodeMenus.h"

#include "dialogs/BuiltInIcons.h"
#include "dialogs/NodeDialogHelper.h"
#include "editor/ArrangeDiagram.h"
#include "editor/BackgroundController.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/EditorTags.h"
#include "editor/GameController.h"
#include "editor/GroupController.h"
#include "editor/PersonController.h"
#include "editor/RelationController.h"
#include "editor/lines/LineContext.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputState.h"
#include "engine/Text.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "interchange/TreeArrange.h"
#include "platform/Localization.h"
#include "ui/MessageHelper.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace relmap {

namespace {

QStringList layersOf(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Person:
        return {QStringLiteral("PersonCanvas"), QStringLiteral("PersonMinCanvas")};
    case NodeKind::Relation:
        return {QStringLiteral("RelationCanvas")};
    case NodeKind::Group:
        break;
    }
    return {QStringLiteral("GroupCanvas")};
}

QString sessionName(NodeKind kind, bool isNew)
{
    // Indexed by the kind's number, so the columns must follow NodeKind's order with Person as 0:
    // a new group reads names[1][2], "new group".
    static const char *names[2][3] = {{"edit person", "edit relation", "edit group"},
                                      {"new person", "new relation", "new group"}};
    return QString::fromLatin1(names[isNew ? 1 : 0][int(kind)]);
}

GameObject *openDialog(Common &common, NodeKind kind, bool isNew)
{
    switch (kind) {
    case NodeKind::Person:
        return common.OpenPersonDialog(isNew);
    case NodeKind::Relation:
        return common.OpenRelationDialog(isNew);
    case NodeKind::Group:
        break;
    }
    return common.OpenGroupDialog(isNew);
}

// A dialog's edits are one step; without a dialog to hold the session there is nothing to wait for.
GameObject *openInSession(Common &common, NodeKind kind, bool isNew)
{
    GameObject *dialog = openDialog(common, kind, isNew);
    if (!dialog) {
        // With no dialog to end it, the session would stay open and mayAct would refuse the taps
        // that follow. Reverting also takes the new node away; for an existing node there is
        // nothing to undo.
        if (isNew)
            common.edits().RevertSession();
        else
            common.edits().CommitSession();
    }
    return dialog;
}

// The dialogs the context does not count as editing ones still cover the canvas.
bool anyDialogUp(Common *common)
{
    if (common->IsOpenedDialog())
        return true;
    for (const QString &tag :
         {EditorTags::DialogHelp, EditorTags::DialogConfigDiagram, QStringLiteral("DialogIconPicker")})
        if (GameObject::FindWithTag(tag))
            return true;
    return false;
}

bool mayAct(Common *common)
{
    // The null check comes first because the later tests use the pointer. An open session refuses
    // too, so one tap cannot begin a session inside another.
    return common && !anyDialogUp(common) && !common->edits().inSession() && !MessageHelper::IsMsgCanvasOn();
}

NodeRecord newRecord(NodeKind kind, const Common &common)
{
    switch (kind) {
    case NodeKind::Person: {
        Person p;
        p.init(common.config().DefaultTemplate);
        return p;
    }
    case NodeKind::Relation: {
        Relation r;
        r.init();
        return r;
    }
    case NodeKind::Group:
        break;
    }
    Group g;
    g.init();
    return g;
}

// A node's edit and delete buttons: each layer of the node has its own pair, built on first need.
template <typename Edit, typename Delete> GameObject *withButtons(GameObject *node, NodeKind)
{
    // A null node or one without a NodeController passes through unchanged, without buttons.
    auto *controller = node ? node->GetComponent<NodeController>() : nullptr;
    if (!controller)
        return node;
    // Runs when the node builds its buttons, and either of the two may be null. The listener holds
    // the menu component of the button's own object, so both belong together.
    controller->OnMenuButtonsBuilt([](GameObject *edit, GameObject *del) {
        if (edit) {
            auto *menu = edit->AddComponent<Edit>();
            edit->AddComponent<Button>()->AddListener([menu] { menu->OnClick(); });
        }
        if (del) {
            auto *menu = del->AddComponent<Delete>();
            del->AddComponent<Button>()->AddListener([menu] { menu->OnClick(); });
        }
    });
    return node;
}

Common::NodeTemplate wrap(Common::NodeTemplate make, GameObject *(*attach)(GameObject *, NodeKind),
                          NodeKind kind)
{
    // An empty template stays empty instead of becoming a wrapper that would call nothing, so a
    // test for a missing template still works.
    if (!make)
        return make;
    return [make = std::move(make), attach, kind](GameObject *parent) { return attach(make(parent), kind); };
}

// One tile of the main menu: a picture over a caption, disabled without a handler.
template <typename Menu>
void tile(GameObject *row, const QString &name, const char *icon, const char *captionKey, qreal x,
          bool usable, bool adds)
{
    constexpr QSizeF size{168, 196};
    GameObject *o = GameObject::Create(name, row);
    o->SetRect(size);
    o->SetLocalPosition({x, 0});
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle, Color::white());
    shape->SetRoundness(28);
    shape->SetOutline(UiTheme::border(), 3);
    auto *button = o->AddComponent<Button>();
    button->SetTargetGraphic(shape);
    auto *menu = o->AddComponent<Menu>();
    button->AddListener([menu] { menu->OnClick(); });

    GameObject *picture = GameObject::Create(QStringLiteral("Icon"), o);
    picture->SetRect({96, 96});
    picture->SetLocalPosition({0, 36});
    auto *image = picture->AddComponent<Image>(BuiltInIcons::Load(QString::fromLatin1(icon)));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    // The button tints its target shape; these children need the disabled tint set by hand below.
    std::vector<Graphic *> faded{image};
    if (adds) {
        // A plus on the picture: this button makes something new.
        GameObject *badge = GameObject::Create(QStringLiteral("Plus"), picture);
        badge->SetRect({44, 44});
        badge->SetLocalPosition({40, 34});
        auto *circle = badge->AddComponent<VectorShape>(ShapeType::Ellipse, UiTheme::accent());
        circle->SetOutline(Color::white(), 4);
        circle->SetRaycastTarget(false);
        auto *plus = badge->AddComponent<Text>(QStringLiteral("+"), 36);
        plus->SetBold(true);
        plus->SetColor(Color::white());
        plus->SetAlignment(Qt::AlignCenter);
        plus->SetRaycastTarget(false);
        faded.push_back(circle);
        faded.push_back(plus);
    }
    GameObject *caption = GameObject::Create(QStringLiteral("Text"), o);
    caption->SetRect({156, 64});
    caption->SetLocalPosition({0, -56});
    auto *text = caption->AddComponent<Text>(Localization::Text(QString::fromLatin1(captionKey)), 30);
    text->SetBold(true);
    text->SetColor(UiTheme::text());
    text->SetAlignment(Qt::AlignCenter);
    text->SetFitWidth(true, 18);
    text->SetRaycastTarget(false);
    text->SetCachedWhole(true);
    faded.push_back(text);
    if (!usable) {
        button->SetInteractable(false);
        button->SetTints(Color::white(), Color::white(), UiTheme::disabledButtonTint());
        for (Graphic *g : faded)
            g->SetStateTint(UiTheme::disabledButtonTint());
    }
}

} // namespace

QPointF MenuNodeNew::Place(const Common &common, const NodeRecord &record)
{
    // The new node's size in world units, as the objects area shows it; a relation or group node
    // with its picture above its label at most.
    constexpr QSizeF kLabelNode{240, 220};
    // A scale of zero or less would give an empty or inverted box, so it counts as 1.
    const float zoom = common.config().DisplayScale > 0 ? common.config().DisplayScale : 1;
    const QSizeF size =
        (std::holds_alternative<Person>(record) ? PersonNodeSize(std::get<Person>(record)) : kLabelNode) * zoom;
    const Camera &camera = Camera::main();
    const double height = camera.screenSize().height();
    // The visible area counts y downwards and the camera upwards, hence the flip: on a screen 1000
    // high, y 200 becomes 800.
    auto toWorld = [&](QPointF screen) { return camera.ScreenToWorldPoint({screen.x(), height - screen.y()}); };
    const QRectF area = BackgroundController::VisibleArea();
    // The flip leaves the top corner with the larger y; normalizing restores a positive height for
    // the containment test.
    const QRectF visible = QRectF(toWorld(area.topLeft()), toWorld(area.bottomRight())).normalized();
    const QPointF middle = toWorld(area.center());

    std::vector<QRectF> taken;
    auto add = [&](const auto &controllers) {
        for (const auto *c : controllers)
            if (const QRectF box = LineControler::LineContext::BodyBox(c->gameObject(), nullptr); !box.isNull())
                taken.push_back(box);
    };
    add(common.GetPersons());
    add(common.GetRelations());
    add(common.GetGroups());
    auto free = [&](QPointF at) {
        const QRectF box(at - QPointF(size.width() / 2, size.height() / 2), size);
        return std::none_of(taken.begin(), taken.end(), [&](const QRectF &t) { return t.intersects(box); });
    };
    // Rings of places around the middle, nearest first, as far as the view reaches.
    const QPointF step(size.width() + 40 * zoom, size.height() + 40 * zoom);
    for (int ring = 0; ring < 8; ++ring) {
        std::optional<QPointF> best;
        double bestDistance = 0;
        for (int dx = -ring; dx <= ring; ++dx)
            for (int dy = -ring; dy <= ring; ++dy) {
                // Leaves the rim of the square: ring 0 is the middle itself, ring 1 the 8 places
                // around it, ring 2 the next 16. Inner places were tried in earlier rings.
                if (std::max(std::abs(dx), std::abs(dy)) != ring)
                    continue;
                const QPointF at = middle + QPointF(dx * step.x(), dy * step.y());
                const QRectF box(at - QPointF(size.width() / 2, size.height() / 2), size);
                const double distance = std::hypot(dx * step.x(), dy * step.y());
                // For a relation at zoom 1 the steps are 280 and 260, so in ring 1 the places
                // above and below (260 away) beat those at the sides (280) and the corners (about
                // 382). On a tie the first one tried stays, which is dy -1.
                if (visible.contains(box) && free(at) && (!best || distance < bestDistance)) {
                    best = at;
                    bestDistance = distance;
                }
            }
        if (best)
            return *best;
    }
    // A full view: offset from the middle by how many nodes already cover it.
    const auto covering = std::count_if(taken.begin(), taken.end(), [&](const QRectF &t) { return t.contains(middle); });
    // Three nodes over the middle at zoom 1 give an offset of 120, -120. The remainder keeps the
    // offset below 400 times the zoom, so with ten nodes it starts again at the middle.
    return middle + QPointF(1, -1) * (40 * zoom * double(covering % 10));
}

GameObject *MenuNodeNew::OnClick()
{
    Common *common = Common::Find();
    if (!mayAct(common))
        return nullptr;
    DiagramEdits &edits = common->edits();
    const NodeRecord record = newRecord(m_kind, *common);
    // Begun before the node is added, so the creation belongs to the session and a revert removes
    // it.
    edits.BeginSession(sessionName(m_kind, true));
    GameObject *node = edits.AddNode(record, Place(*common, record));
    if (!node) {
        edits.RevertSession();
        return nullptr;
    }
    // Shown when its dialog closes with something in it; gone, and no step, when it closes untouched.
    for (const QString &layer : layersOf(m_kind))
        if (GameObject *o = node->Find(layer))
            o->SetActive(false);
    // The old selection goes first: SelectedNode looks at persons before relations and groups, so
    // a person left selected would hide a new group.
    common->ClearAllObjectsSelect();
    if (auto *c = node->GetComponent<NodeController>())
        c->isSelected = true;
    common->BringToFront(node);
    openInSession(*common, m_kind, true);
    return node;
}

GameObject *MenuNodeEdit::OnClick()
{
    Common *common = Common::Find();
    if (!mayAct(common))
        return nullptr;
    common->edits().BeginSession(sessionName(m_kind, false));
    return openInSession(*common, m_kind, false);
}

void MenuNodeDelete::OnClick()
{
    Common *common = Common::Find();
    NodeKind kind;
    QString id;
    // The order matters: `kind` and `id` are set once SelectedNode succeeds. A person's delete
    // button does nothing while a relation is the selected node.
    if (mayAct(common) && NodeMenus::SelectedNode(*common, &kind, &id) && kind == m_kind)
        Ask(kind, id);
}

void MenuNodeDelete::Ask(NodeKind kind, const QString &deleteID)
{
    // Stays empty when no record is found, and the question then uses the "NoName" text.
    QString name;
    if (Common *common = Common::Find())
        if (const auto record = common->edits().recordOf(kind, deleteID))
            name = std::visit([](const auto &r) { return r.Name; }, *record);
    // Kind and id are captured by value because the answer may come after this call has returned.
    NodeDialogHelper::AskDelete(kind, name, [kind, deleteID] { DeleteObject(kind, deleteID); });
}

bool MenuNodeDelete::DeleteObject(NodeKind kind, const QString &deleteID)
{
    // Looked up again, as the editor may be gone by the time the question is answered.
    Common *common = Common::Find();
    return common && common->edits().RemoveNode(kind, deleteID);
}

GameObject *MenuBackground::OnClick()
{
    Common *common = Common::Find();
    return mayAct(common) ? common->OpenBackgroundDialog() : nullptr;
}

GameObject *MenuConfigDiagram::OnClick()
{
    Common *common = Common::Find();
    return mayAct(common) ? common->OpenConfigDiagramDialog() : nullptr;
}

GameObject *MenuArrange::OnClick()
{
    Common *common = Common::Find();
    // Refused while a moving object is set, so that two things do not place the same node at once.
    if (mayAct(common) && !GameController::_movingObject)
        ArrangeDiagram::Arrange(*common);
    return nullptr;
}

void DeleteKeyController::Update()
{
    if (!Input::GetKeyDown(Qt::Key_Delete))
        return;
    // Found on its own object, where Install puts this component; mayAct covers a missing one.
    Common *common = GetComponent<Common>();
    NodeKind kind;
    QString id;
    if (mayAct(common) && !GameController::_movingObject && NodeMenus::SelectedNode(*common, &kind, &id))
        MenuNodeDelete::Ask(kind, id);
}

bool NodeMenus::SelectedNode(const Common &common, NodeKind *kind, QString *id)
{
    NodeController *selected = common.GetSelectedPerson();
    // Persons win over relations and relations over groups. On false the two outputs are left
    // unwritten.
    if (!selected)
        selected = common.GetSelectedRelation();
    if (!selected)
        selected = common.GetSelectedGroup();
    if (!selected)
        return false;
    *kind = selected->kind();
    *id = selected->nodeId();
    return true;
}

void NodeMenus::Install(Common &common)
{
    // Nodes made earlier keep lacking the buttons. A second Install would wrap the templates again
    // and add another key handler, so it should run once, after the templates are set.
    common.personTemplate =
        wrap(common.personTemplate, withButtons<MenuPersonEdit, MenuPersonDelete>, NodeKind::Person);
    common.relationTemplate =
        wrap(common.relationTemplate, withButtons<MenuRelationEdit, MenuRelationDelete>, NodeKind::Relation);
    common.groupTemplate =
        wrap(common.groupTemplate, withButtons<MenuGroupEdit, MenuGroupDelete>, NodeKind::Group);
    common.gameObject()->AddComponent<DeleteKeyController>();

    GameObject *menu = GameObject::FindWithTag(EditorTags::MainMenu);
    GameObject *row = menu ? menu->Find(QStringLiteral("NodeMenu")) : nullptr;
    if (!row)
        return;
    auto has = [&common](const QString &tag) {
        auto it = common.dialogTemplates.find(tag);
        // An entry holding an empty function counts as missing. The answer is read once, so a
        // template added later leaves its tile disabled.
        return it != common.dialogTemplates.end() && bool(it->second);
    };
    // Six tiles with centres from -440 to 440; at 168 wide they leave gaps of 8.
    constexpr qreal step = 176;
    tile<MenuPersonNew>(row, QStringLiteral("MenuPersonNew"), "MenuIcon/iconPersonNew", "MenuPersonNew",
                        -2.5 * step, has(EditorTags::DialogEditPerson), true);
    tile<MenuRelationNew>(row, QStringLiteral("MenuRelationNew"), "MenuIcon/iconRelationNew",
                          "MenuRelationNew", -1.5 * step, has(EditorTags::DialogEditRelation), true);
    tile<MenuGroupNew>(row, QStringLiteral("MenuGroupNew"), "MenuIcon/iconGroupNew", "MenuGroupNew",
                       -0.5 * step, has(EditorTags::DialogEditGroup), true);
    tile<MenuBackground>(row, QStringLiteral("MenuBackground"), "MenuIcon/iconBackground", "MenuBackground",
                         0.5 * step, has(EditorTags::DialogBackground), false);
    tile<MenuConfigDiagram>(row, QStringLiteral("MenuConfigDiagram"), "MenuIcon/iconConfigDiagram",
                            "MenuConfigDiagram", 1.5 * step, has(EditorTags::DialogConfigDiagram), false);
    // Opens no dialog, so it needs no template to be usable.
    tile<MenuArrange>(row, QStringLiteral("MenuArrange"), "MenuIcon/iconArrange", "MenuArrange", 2.5 * step,
                      true, false);
}

} // namespace relmap
