/*
 * Gives the editor one place to reach the diagram's nodes, dialogs and lines. Node lists come from
 * the engine's tags, while lookup by id and the config go through DiagramEdits. Nodes are made
 * from templates under the objects area and bound to this object; dialogs come from templates
 * found by name. Lines are left to m_lineDrawer, either in a full redraw or for the nodes touched.
 * Setting isForceUpdate makes the next Update render the nodes and ask for a line redraw two
 * frames later.
 */
#include "editor/Common.h"

#include "editor/DiagramEdits.h"
#include "editor/EditorTags.h"
#include "editor/GroupController.h"
#include "editor/PersonController.h"
#include "editor/RelationController.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/UrlOpener.h"

#include <algorithm>

namespace relmap {

namespace {

// In scene order, or as filed where the order does not matter (the sort costs milliseconds over
// thousands of nodes).
template <typename T> std::vector<T *> controllers(const QString &tag, bool sceneOrder = true)
{
    // Tagged objects without a T are left out, so callers get no null entries. T may be the shared
    // NodeController, as when the selection is cleared.
    std::vector<T *> out;
    for (GameObject *o : sceneOrder ? GameObject::FindGameObjectsWithTag(tag)
                                    : GameObject::FindGameObjectsWithTagInAnyOrder(tag))
        if (T *c = o->GetComponent<T>())
            out.push_back(c);
    return out;
}

template <typename T> T *selected(const QString &tag)
{
    // Listed in scene order so that the answer is settled if several are selected: the first one
    // wins.
    for (T *c : controllers<T>(tag))
        if (c->isSelected)
            return c;
    return nullptr;
}

// Whether an object with one of the editing dialogs' tags is active: read from the engine's index of
// tagged objects, which follows every dialog as it is made, shown, hidden or destroyed.
bool anyEditingDialog()
{
    // DialogConfigDiagram and DialogHelp are not listed, so IsOpenedDialog stays false while only
    // they are up.
    static const QString tags[] = {EditorTags::DialogEditPerson,  EditorTags::DialogEditRelation,
                                   EditorTags::DialogEditGroup,   EditorTags::DialogBackground,
                                   EditorTags::DialogColorPicker, EditorTags::DialogBackgroundOther,
                                   EditorTags::DialogImageCropper};
    return std::any_of(std::begin(tags), std::end(tags),
                       [](const QString &tag) { return GameObject::FindWithTag(tag) != nullptr; });
}

// Serves persons, relations and groups alike and does not check the kind. The result is empty for
// a null node, one without a NodeController or one without a main part.
std::optional<QRectF> mainRect(GameObject *node)
{
    auto *c = node ? node->GetComponent<NodeController>() : nullptr;
    GameObject *part = c ? c->mainPart() : nullptr;
    return part ? part->screenRect() : std::nullopt;
}

} // namespace

// DiagramEdits gets a reference to a Common still under construction. Its constructor must not
// call config(), which reads m_edits before it is set.
Common::Common() : m_edits(std::make_unique<DiagramEdits>(*this)) {}
// Defined here because unique_ptr needs the full DiagramEdits type to delete it.
Common::~Common() = default;

// Refers into the edits' document, so a write through it changes the document directly, without
// passing through ChangeSettings.
Config &Common::config()
{
    return m_edits->document().config;
}

const Config &Common::config() const
{
    return m_edits->document().config;
}

Common *Common::Find()
{
    GameObject *o = GameObject::FindWithTag(EditorTags::GameController);
    return o ? o->GetComponent<Common>() : nullptr;
}

void Common::SetLineDrawer(std::unique_ptr<LineDrawer> drawer)
{
    // Takes ownership and destroys the former drawer. With a null drawer, the next RedrowLines
    // removes the lines instead of drawing them.
    m_lineDrawer = std::move(drawer);
}

std::vector<GameObject *> Common::GetPersonObjects() const
{
    return GameObject::FindGameObjectsWithTag(EditorTags::Person);
}
std::vector<GameObject *> Common::GetRelationObjects() const
{
    return GameObject::FindGameObjectsWithTag(EditorTags::Relation);
}
std::vector<GameObject *> Common::GetGroupObjects() const
{
    return GameObject::FindGameObjectsWithTag(EditorTags::Group);
}

std::vector<PersonController *> Common::GetPersons() const
{
    return controllers<PersonController>(EditorTags::Person);
}
std::vector<RelationController *> Common::GetRelations() const
{
    return controllers<RelationController>(EditorTags::Relation);
}
std::vector<GroupController *> Common::GetGroups() const
{
    return controllers<GroupController>(EditorTags::Group);
}

GameObject *Common::GetPersonObjectByID(const QString &id) const
{
    return m_edits->nodeOf(NodeKind::Person, id);
}
GameObject *Common::GetRelationObjectByID(const QString &id) const
{
    return m_edits->nodeOf(NodeKind::Relation, id);
}
GameObject *Common::GetGroupObjectByID(const QString &id) const
{
    return m_edits->nodeOf(NodeKind::Group, id);
}

PersonController *Common::GetSelectedPerson() const
{
    return selected<PersonController>(EditorTags::Person);
}
RelationController *Common::GetSelectedRelation() const
{
    return selected<RelationController>(EditorTags::Relation);
}
GroupController *Common::GetSelectedGroup() const
{
    return selected<GroupController>(EditorTags::Group);
}

void Common::ClearAllObjectsSelect()
{
    // Each tap clears it.
    for (const QString &tag : {EditorTags::Person, EditorTags::Relation, EditorTags::Group})
        for (NodeController *c : controllers<NodeController>(tag, false))
            c->isSelected = false;
}

std::optional<QRectF> Common::GetPersonMainRect(GameObject *node) const
{
    return mainRect(node);
}
std::optional<QRectF> Common::GetRelationMainRect(GameObject *node) const
{
    return mainRect(node);
}
std::optional<QRectF> Common::GetGroupMainRect(GameObject *node) const
{
    return mainRect(node);
}

GameObject *Common::objectsArea() const
{
    return GameObject::FindWithTag(EditorTags::ObjectsArea);
}
GameObject *Common::linesArea() const
{
    return GameObject::FindWithTag(EditorTags::LinesArea);
}

// Returns null when the template is empty or there is no objects area. A template must return a
// node, as its result is used at once.
GameObject *Common::createNode(const NodeTemplate &make, QPointF position)
{
    GameObject *area = objectsArea();
    if (!make || !area)
        return nullptr;
    GameObject *node = make(area);
    if (auto *c = node->GetComponent<NodeController>())
        c->BindContext(*this);
    // Set after the template has run, so these replace any rotation and position it gave the node.
    node->SetLocalRotation(0);
    node->SetPosition(position);
    return node;
}

GameObject *Common::createPersonObject(QPointF position)
{
    return createNode(personTemplate, position);
}
GameObject *Common::createRelationObject(QPointF position)
{
    return createNode(relationTemplate, position);
}
GameObject *Common::createGroupObject(QPointF position)
{
    return createNode(groupTemplate, position);
}

GameObject *Common::openDialog(const QString &name, const DialogRequest &request)
{
    // A name that is not registered and one registered with an empty template both give null.
    auto it = dialogTemplates.find(name);
    if (it == dialogTemplates.end() || !it->second)
        return nullptr;
    return it->second(request);
}

GameObject *Common::openNodeDialog(const QString &name, const NodeController *selected, NodeKind kind, bool isNew)
{
    // With nothing of that kind selected the id is empty, and the dialog is still asked for.
    return openDialog(name, {kind, selected ? selected->nodeId() : QString(), isNew, {}});
}

GameObject *Common::OpenPersonDialog(bool isNew)
{
    return openNodeDialog(EditorTags::DialogEditPerson, GetSelectedPerson(), NodeKind::Person, isNew);
}

GameObject *Common::OpenRelationDialog(bool isNew)
{
    return openNodeDialog(EditorTags::DialogEditRelation, GetSelectedRelation(), NodeKind::Relation, isNew);
}

GameObject *Common::OpenGroupDialog(bool isNew)
{
    return openNodeDialog(EditorTags::DialogEditGroup, GetSelectedGroup(), NodeKind::Group, isNew);
}

GameObject *Common::OpenBackgroundDialog()
{
    return openDialog(EditorTags::DialogBackground);
}
GameObject *Common::OpenColorPickerDialog(Color color)
{
    DialogRequest request;
    request.color = color;
    return openDialog(EditorTags::DialogColorPicker, request);
}
GameObject *Common::OpenIconPickerDialog()
{
    return openDialog(QStringLiteral("DialogIconPicker"));
}
GameObject *Common::OpenConfigDiagramDialog()
{
    return openDialog(EditorTags::DialogConfigDiagram);
}
GameObject *Common::OpenHelpDialog()
{
    return openDialog(EditorTags::DialogHelp);
}

bool Common::IsOpenedDialog() const
{
    // Asked by every node each frame: answered once a frame.
    const long long frame = Time::frameCount();
    // The answer holds for the whole frame: a dialog opened or closed after the first call shows
    // only from the next frame on.
    if (frame != m_dialogFrame) {
        m_dialogFrame = frame;
        m_dialogOpen = anyEditingDialog();
    }
    return m_dialogOpen;
}

void Common::destroyAllLine()
{
    for (GameObject *line : GameObject::FindGameObjectsWithTag(EditorTags::Line))
        line->Destroy();
}

void Common::RedrowLines()
{
    if (!m_lineDrawer) {
        destroyAllLine();
        return;
    }
    GameObject *lines = linesArea();
    // The refreshes below belong between RedrawStarted and RedrawFinished. The lines area is
    // passed on as found, null included.
    m_lineDrawer->RedrawStarted(lines);
    for (GameObject *o : GetPersonObjects())
        m_lineDrawer->RefreshLinesPerson(lines, o, true);
    for (GameObject *o : GetRelationObjects())
        m_lineDrawer->RefreshLinesRelation(lines, o, true);
    for (GameObject *o : GetGroupObjects())
        m_lineDrawer->RefreshLinesGroup(lines, o, true);
    m_lineDrawer->RedrawFinished();
}

void Common::RedrawLinesIn(int frames)
{
    // Draws at once and leaves the requests already waiting in place.
    if (frames <= 0)
        return RedrowLines();
    // Requests due in the same frame share one redraw, made by the last of them. RedrawLinesIn(2)
    // in frame 100 and RedrawLinesIn(1) in frame 101 are both due in 102: the count is 2, the
    // first callback lowers it to 1 and returns, the second reaches 0, erases the entry and draws.
    const long long due = Time::frameCount() + frames;
    ++m_dueRedraws[due];
    DelayMethod(frames, [this, due] {
        // Looked up by the captured due frame, not the current one, so a callback finds its own
        // count even if it runs late.
        const auto it = m_dueRedraws.find(due);
        if (it != m_dueRedraws.end() && --it->second > 0)
            return;
        if (it != m_dueRedraws.end())
            m_dueRedraws.erase(it);
        RedrowLines();
    });
}

void Common::RefreshLines(GameObject *node, bool flag)
{
    if (!m_lineDrawer || !node)
        return;
    GameObject *lines = linesArea();
    // A person's move can also change the frames of its groups, so those are refreshed too. A
    // group node matches neither branch and is left alone here.
    if (node->CompareTag(EditorTags::Person)) {
        m_lineDrawer->RefreshLinesPerson(lines, node, flag);
        m_lineDrawer->RefreshGroupFramesOf(lines, node, flag);
    } else if (node->CompareTag(EditorTags::Relation)) {
        m_lineDrawer->RefreshLinesRelation(lines, node, flag);
    }
}

void Common::RedrawTouched(const LineTouch &touch)
{
    if (m_lineDrawer)
        m_lineDrawer->RedrawTouched(linesArea(), touch);
}

void Common::BringToFront(GameObject *node)
{
    if (!node)
        return;
    // Done even without an objects area; only the canvas orders below need one.
    node->SetAsLastSibling();
    GameObject *area = objectsArea();
    if (!area)
        return;
    for (GameObject *o : area->children())
        if (auto *c = o->GetComponent<NodeController>())
            for (GameObject *layer : c->layers())
                if (auto *canvas = layer ? layer->GetComponent<Canvas>() : nullptr) {
                    // Setting an order restacks the node's parts: only the two nodes that change.
                    if (const int order = o == node ? 2 : 1; canvas->sortingOrder() != order)
                        canvas->SetSortingOrder(order);
                }
}

void Common::OpenURL(const QString &address)
{
    UrlOpener::Open(address);
}

// Draws no lines: both callers ask for them afterwards, once the nodes have their new content.
void Common::renderAll()
{
    for (PersonController *p : GetPersons()) {
        p->ReloadPublicObjects(false);
        p->RenderPerson();
    }
    for (RelationController *r : GetRelations())
        r->RenderRelation();
    for (GroupController *g : GetGroups())
        g->RenderGroup();
}

void Common::RedrawAll()
{
    // Unlike Update, which leaves the lines for two frames, this lays the nodes out at once so
    // that the lines can follow in the same call.
    renderAll();
    for (const QString &tag : {EditorTags::Person, EditorTags::Relation, EditorTags::Group})
        for (NodeController *c : controllers<NodeController>(tag, false))
            c->LayOut();
    RedrowLines();
}

void Common::Update()
{
    if (!isForceUpdate)
        return;
    // Cleared before rendering, so a request raised while the nodes render is kept for the next
    // frame. Several requests before one Update cost a single pass.
    isForceUpdate = false;
    renderAll();
    // An open also sets the canvas to zoom 1 a frame on, which asks for a redraw in the frame after:
    // due then, one redraw covers both.
    RedrawLinesIn(2);
}

} // namespace relmap
