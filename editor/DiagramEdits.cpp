/*
 * Turns requests to change the open diagram into undoable commands, and keeps the document's
 * records, the scene's nodes and a per-kind index from id to node in step. The public edits check
 * their input and give run a command, which goes onto the undo stack or, while a session is open,
 * into that session's step. Announced changes wait until the outermost Batch ends; react then
 * updates nodes and lines before the listeners are called. Load and the methods that follow a drag
 * or a group's placing write to the document without an undo step.
 */
#include "editor/DiagramEdits.h"

#include "editor/BackgroundController.h"
#include "editor/Common.h"
#include "editor/EditCommands.h"
#include "editor/EditorTags.h"
#include "editor/GroupController.h"
#include "editor/PersonController.h"
#include "editor/RelationController.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace relmap {

namespace {

const QString &tagOf(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Person:
        return EditorTags::Person;
    case NodeKind::Relation:
        return EditorTags::Relation;
    case NodeKind::Group:
        break;
    }
    return EditorTags::Group;
}

// Gives null for a null node, so the result of nodeOf can be passed straight in, and null for a
// node that lacks the controller of its kind.
NodeController *controllerOf(GameObject *node, NodeKind kind)
{
    if (!node)
        return nullptr;
    switch (kind) {
    case NodeKind::Person:
        return node->GetComponent<PersonController>();
    case NodeKind::Relation:
        return node->GetComponent<RelationController>();
    case NodeKind::Group:
        break;
    }
    return node->GetComponent<GroupController>();
}

bool live(const GameObject *o)
{
    return o && !o->isDestroyed();
}

void mirror(GameObject *node, NodeKind kind, RowKey row)
{
    if (NodeController *c = controllerOf(node, kind))
        c->Mirror(row);
}

} // namespace

// Changes announced inside a batch reach the nodes, lines and listeners once, when it ends.
class DiagramEdits::Batch
{
public:
    explicit Batch(DiagramEdits &edits) : m_edits(edits) { m_edits.beginBatch(); }
    ~Batch() { m_edits.endBatch(); }
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

private:
    DiagramEdits &m_edits;
};

DiagramEdits::DiagramEdits(Common &common) : m_common(common)
{
    // QUndoStack accepts a limit only while it is empty, so this has to come before the first
    // push.
    m_stack.setUndoLimit(kUndoLimit);
}

DiagramEdits::~DiagramEdits() = default;

GameObject *DiagramEdits::objectsArea() const
{
    return GameObject::FindWithTag(EditorTags::ObjectsArea);
}

GameObject *DiagramEdits::nodeOf(NodeKind kind, const QString &id) const
{
    // Every node is made and destroyed here or by Load, which keep the index.
    GameObject *o = id.isEmpty() ? nullptr : m_byId[int(kind)].value(id);
    // A destroyed object can still be reachable until the frame ends; to callers it is as absent
    // as an unknown id.
    return live(o) ? o : nullptr;
}

std::optional<NodeRecord> DiagramEdits::recordOf(NodeKind kind, const QString &id) const
{
    return m_document.record(kind, id);
}

// Counts the live siblings in front of the node. With children A, X (being destroyed) and B, the
// index of B is 1. The result is -1 for a null node or one without a parent. makeNode takes the
// same count to put a node back.
int DiagramEdits::LiveIndexOf(const GameObject *node)
{
    const GameObject *area = node ? node->parent() : nullptr;
    if (!area)
        return -1;
    int index = 0;
    for (const GameObject *o : area->children()) {
        if (o == node)
            return index;
        index += live(o) ? 1 : 0;
    }
    return -1;
}

GameObject *DiagramEdits::makeNode(const NodeRecord &record, QPointF localPosition, int liveIndex)
{
    GameObject *area = objectsArea();
    if (!area)
        return nullptr;
    GameObject *node = nullptr;
    switch (KindOf(record)) {
    case NodeKind::Person:
        node = m_common.createPersonObject({});
        break;
    case NodeKind::Relation:
        node = m_common.createRelationObject({});
        break;
    case NodeKind::Group:
        node = m_common.createGroupObject({});
        break;
    }
    if (!node)
        return nullptr;
    // The node is created with an empty position because the create calls take a scene position,
    // while the one given here is local to the objects area.
    node->SetLocalPosition(localPosition);
    // Its old place among the live nodes, which is where the diagram text lists it. Objects being
    // destroyed still sit in the list until the frame ends and do not count.
    int place = 0, seen = 0;
    // The new node is already among the children and is skipped. With A, X (being destroyed), B
    // and liveIndex 2, the loop passes all three and place is 3; with liveIndex 1 it stops at X
    // and place is 1. An index beyond the live nodes puts the node last.
    for (GameObject *o : area->children()) {
        if (o == node)
            continue;
        if (seen == liveIndex)
            break;
        seen += live(o) ? 1 : 0;
        ++place;
    }
    node->SetSiblingIndex(place);
    // Its place among the records of its kind is its place among the live nodes of its kind.
    const NodeKind kind = KindOf(record);
    // Counted after the node has its sibling index, since the loop stops at the node itself.
    // Behind a person and a group, a new person gets kindPlace 1: only the person counts.
    int kindPlace = 0;
    for (GameObject *o : area->children()) {
        if (o == node)
            break;
        kindPlace += live(o) && o->CompareTag(tagOf(kind)) ? 1 : 0;
    }
    mirror(node, kind, m_document.restore(record, localPosition, kindPlace));
    // Ids can repeat in a loaded text. The index takes this node only when the document's own
    // look-up of the id lands on this row, so that both name the same one.
    if (m_document.indexOf(kind, IdOf(record)) == kindPlace)
        m_byId[int(kind)].insert(IdOf(record), node);
    return node;
}

// The index entry goes first, then the node, then the record. Only after the record is gone does
// indexOf tell whether another one with the same id remains, in which case the first live node
// carrying that id takes over the index entry.
void DiagramEdits::destroyNode(NodeKind kind, const QString &id)
{
    if (GameObject *node = nodeOf(kind, id)) {
        m_byId[int(kind)].remove(id);
        node->Destroy();
    }
    m_document.remove(kind, id);
    // A second node with the id, which only a text can hold, is the one the id names now.
    if (m_document.indexOf(kind, id) >= 0)
        if (GameObject *area = objectsArea())
            for (GameObject *o : area->children())
                if (NodeController *c = live(o) ? controllerOf(o, kind) : nullptr; c && c->nodeId() == id) {
                    m_byId[int(kind)].insert(id, o);
                    break;
                }
}

void DiagramEdits::setRecord(const NodeRecord &record)
{
    m_document.setRecord(record);
}

void DiagramEdits::setLocalPosition(NodeKind kind, const QString &id, QPointF position)
{
    if (GameObject *node = nodeOf(kind, id))
        node->SetLocalPosition(position);
    m_document.setPosition(kind, id, position);
}

// Writes the place to the document only: the node is not moved, nothing is announced and no undo
// step is made.
void DiagramEdits::GroupPlaced(const QString &id, QPointF localPosition)
{
    m_document.setPosition(NodeKind::Group, id, localPosition);
}

// Keeps the document's position current while a node is dragged, without an undo step. MoveNodes
// makes the step, from the start and end places its caller supplies.
void DiagramEdits::Dragging(NodeKind kind, const QString &id, QPointF localPosition)
{
    if (nodeOf(kind, id))
        m_document.setPosition(kind, id, localPosition);
}

// Fills the document from the text and makes one node per record: persons, then relations, then
// groups. It stops at the first node that cannot be made and replaces the error text, for example
// with "person p1: the node cannot be made". If only the reading failed, nodes are still made for
// the records the document holds, and the result is false.
bool DiagramEdits::Load(const QString &text, QString *error)
{
    m_document.clearRecords();
    for (auto &byId : m_byId)
        byId.clear();
    const bool read = m_document.FromText(text, error);
    auto failed = [error](const QString &what) {
        if (error)
            *error = what + QStringLiteral(": the node cannot be made");
        return false;
    };
    // Made at the text's places while the objects area stands at the origin, unscaled: the places
    // are the nodes' local positions.
    auto make = [&](const auto &rows, const NodeKind kind, const char *what,
                    GameObject *(Common::*create)(QPointF)) {
        for (const auto &[r, at, row] : rows) {
            GameObject *node = (m_common.*create)(at);
            if (!node || !controllerOf(node, kind))
                return failed(QStringLiteral("%1 %2").arg(QLatin1String(what), r.ID));
            mirror(node, kind, row);
            // Of several rows with the same id, the first one is indexed; the others still get
            // their nodes.
            if (!m_byId[int(kind)].contains(r.ID))
                m_byId[int(kind)].insert(r.ID, node);
        }
        return true;
    };
    if (!make(m_document.persons(), NodeKind::Person, "person", &Common::createPersonObject) ||
        !make(m_document.relations(), NodeKind::Relation, "relation", &Common::createRelationObject) ||
        !make(m_document.groups(), NodeKind::Group, "group", &Common::createGroupObject))
        return false;
    return read;
}

std::vector<std::pair<QString, QPointF>> DiagramEdits::groupPlaces() const
{
    std::vector<std::pair<QString, QPointF>> out;
    for (const auto &[g, at, rowKey] : m_document.groups())
        out.emplace_back(g.ID, at);
    return out;
}

const Config &DiagramEdits::config() const
{
    return m_common.config();
}

DiagramEntryInfo DiagramEdits::entryInfo() const
{
    const DiagramPtr &entry = m_document.entry;
    if (!entry)
        return {};
    return {entry->Name, entry->Detail, entry->Link, entry->Category};
}

void DiagramEdits::applySettings(const Config &config, const DiagramEntryInfo &info)
{
    // The zoom belongs to the view, so undoing or redoing a settings change must not bring back an
    // old one. It is saved before the whole Config is overwritten and put back after.
    const float zoom = m_common.config().DisplayScale;
    m_common.config() = config;
    m_common.config().DisplayScale = zoom;
    if (const DiagramPtr &entry = m_document.entry) {
        entry->Name = info.Name;
        entry->Detail = info.Detail;
        entry->Link = info.Link;
        entry->Category = info.Category;
    }
    // The kind and id only fill the struct here: react does not read them for a settings change.
    announce({EditChange::What::Settings, NodeKind::Person, {}});
}

void DiagramEdits::touching(NodeKind kind, const QString &id)
{
    (kind == NodeKind::Person     ? m_touchedPersons
     : kind == NodeKind::Relation ? m_touchedRelations
                                  : m_touchedGroups)
        .insert(id);
}

void DiagramEdits::announce(EditChange change)
{
    // With no other batch open, this one ends on return and the change is delivered at once;
    // inside another it only adds to the queue. The push has to come after the batch is opened, as
    // delivery happens in its destructor.
    Batch batch(*this);
    m_pending.push_back(std::move(change));
}

void DiagramEdits::beginBatch()
{
    ++m_batchDepth;
}

void DiagramEdits::endBatch()
{
    if (--m_batchDepth > 0 || m_pending.empty())
        return;
    // The queue is emptied before anyone is told, so a change announced by a listener starts a
    // queue of its own and is not delivered twice. The depth is back at 0 by now, so that nested
    // change is delivered in full before the remaining listeners hear of this one.
    const EditChanges changes = std::exchange(m_pending, {});
    react(changes);
    // A listener may edit in turn: a copy, since it may also stop listening.
    const auto listeners = m_listeners;
    for (const auto &[token, listener] : listeners)
        listener(changes);
}

// Updates the screen once for the whole batch. The loop renders changed nodes and gathers three
// flags; the line work follows after it. Removing a person named by one relation gives a Record
// change with Links and a Removed change, yet only one NodesChanged and one line redraw.
void DiagramEdits::react(const EditChanges &changes)
{
    bool nodes = false, lookups = false, all = false;
    for (const EditChange &c : changes) {
        // Covers what NodesChanged stands for: nodes coming or going, and changed links of a
        // relation or group. A person's changed family links do not count.
        lookups = lookups || c.what == EditChange::What::Added || c.what == EditChange::What::Removed ||
                  (c.what == EditChange::What::Record && c.kind != NodeKind::Person &&
                   (c.fields & RecordField::Links));
        switch (c.what) {
        case EditChange::What::Record:
            // The memo is not drawn: neither the node nor a line can look different.
            if ((c.fields & ~RecordField::Memo) == 0)
                break;
            [[fallthrough]];
        case EditChange::What::Added:
            touching(c.kind, c.id);
            if (NodeController *n = controllerOf(nodeOf(c.kind, c.id), c.kind)) {
                n->Render();
                n->LayOut();
            }
            nodes = true;
            break;
        // There is nothing to render for these. Their ids are not added to the touched sets here,
        // so the redraw covers only ids that touching was given.
        case EditChange::What::Removed:
        case EditChange::What::Moved:
            nodes = true;
            break;
        case EditChange::What::Settings:
            // Every node, line and the canvas may look different.
            if (GameObject *bg = GameObject::FindWithTag(EditorTags::Background))
                if (auto *background = bg->GetComponent<BackgroundController>())
                    background->UpdateBackground();
            all = true;
            break;
        }
    }
    // The drawer has to hear of this before either redraw below, or it would draw from what it
    // knew before the change.
    if (lookups && m_common.lineDrawer())
        m_common.lineDrawer()->NodesChanged();
    // The nodes are laid out: their lines are drawn round them now, in the batch of the change.
    if (all) {
        m_common.RedrawAll();
        // The full redraw covered these ids; left in place, they would be drawn again with the
        // next batch.
        m_touchedPersons.clear();
        m_touchedRelations.clear();
        m_touchedGroups.clear();
    } else if (nodes) {
        redrawTouched();
    }
}

void DiagramEdits::redrawTouched()
{
    // The sets are emptied as they are read, so ids touched from here on belong to the next
    // redraw.
    LineTouch touch{std::exchange(m_touchedPersons, {}), std::exchange(m_touchedRelations, {}),
                    std::exchange(m_touchedGroups, {})};
    m_common.RedrawTouched(touch);
}

// Applies a command exactly once, whichever way it is kept. In a session the command is made as a
// child of the session's step, so redo is called on it directly. Otherwise it becomes a child of a
// new StepCommand, and QUndoStack::push takes ownership and calls redo itself. The batch keeps the
// node and line updates until the command has run completely.
void DiagramEdits::run(const std::function<QUndoCommand *(QUndoCommand *parent)> &make)
{
    Batch batch(*this);
    if (m_session) {
        // A child of the session, which owns it; it runs now and again only on a redo.
        make(m_session.get())->redo();
        return;
    }
    auto step = std::make_unique<StepCommand>(*this, QString());
    make(step.get());
    m_stack.push(step.release());
}

GameObject *DiagramEdits::AddNode(const NodeRecord &record, QPointF scenePosition)
{
    GameObject *area = objectsArea();
    // An empty id could never be looked up again, and a second node with a used id would leave the
    // index ambiguous.
    if (!area || IdOf(record).isEmpty() || nodeOf(KindOf(record), IdOf(record)))
        return nullptr;
    // Scene to local coordinates: in an area moved by (100, 50) and scaled by 2, the scene point
    // (300, 150) becomes (100, 50).
    const QPointF local = area->localToWorld().inverted().map(scenePosition);
    int count = 0;
    for (const GameObject *o : area->children())
        count += live(o) ? 1 : 0;
    // The count of live children serves as the live index, which puts the new node behind all of
    // them.
    run([&](QUndoCommand *parent) {
        return new NodePresenceCommand(*this, true, record, local, count, parent);
    });
    return nodeOf(KindOf(record), IdOf(record));
}

bool DiagramEdits::RemoveNode(NodeKind kind, const QString &id)
{
    GameObject *node = nodeOf(kind, id);
    if (!node)
        return false;
    // Record, position and index are read before anything changes: they are what an undo needs to
    // put the node back as it was. The dereference relies on an indexed node having a record.
    const NodeRecord record = *recordOf(kind, id);
    const QPointF at = node->localPosition();
    const int index = LiveIndexOf(node);
    run([&](QUndoCommand *parent) {
        // The children redo in the order they are created and undo in reverse, so the links are
        // cleared before the node goes, and the node is back before they are restored. run calls
        // redo only after this function returns, so the loops walk a document that is not
        // changing.
        auto *step = new QUndoCommand(parent);
        if (kind == NodeKind::Person) {
            // Nothing may keep naming the person: its family links, its first place in each group,
            // the first end at it of each relation. The records are replaced by changed copies.
            const int removed = m_document.indexOf(NodeKind::Person, id);
            for (int i = 0; i < int(m_document.persons().size()); ++i) {
                const Person &p = m_document.persons()[size_t(i)].record;
                Person after = p;
                for (QString *link : {&after.SpouseID, &after.FatherID, &after.MotherID})
                    if (*link == id)
                        link->clear();
                // The removed person's own record is left as it is, since it goes as a whole
                // below. Records that did not name the person get no command.
                if (i != removed && after != p)
                    new ChangeRecordCommand(*this, p, after, step);
            }
            for (const auto &[g, place, rowKey] : m_document.groups()) {
                if (const qsizetype i = g.personIDs.indexOf(id); i >= 0) {
                    Group after = g;
                    after.personIDs.removeAt(i);
                    new ChangeRecordCommand(*this, g, after, step);
                }
            }
            for (const auto &[r, place, rowKey] : m_document.relations()) {
                const auto &ends = r.Persons;
                const auto end = std::find_if(ends.begin(), ends.end(),
                                              [&id](const RelationPerson &e) { return e.PersonID == id; });
                if (end != ends.end()) {
                    Relation after = r;
                    after.Persons.removeAt(end - ends.begin());
                    new ChangeRecordCommand(*this, r, after, step);
                }
            }
        }
        new NodePresenceCommand(*this, false, record, at, index, step);
        return step;
    });
    return true;
}

bool DiagramEdits::ChangeRecord(const NodeRecord &record)
{
    // An unknown id or an identical record makes no step, so undo has no entries without effect.
    const std::optional<NodeRecord> before = recordOf(KindOf(record), IdOf(record));
    if (!before || *before == record)
        return false;
    run([&](QUndoCommand *parent) { return new ChangeRecordCommand(*this, *before, record, parent); });
    return true;
}

bool DiagramEdits::MoveNodes(const std::vector<Move> &moves)
{
    std::vector<Move> real;
    // Drops moves that end where they began and those of nodes that no longer exist; if none are
    // left, no step is made.
    for (const Move &m : moves)
        if (m.from != m.to && nodeOf(m.kind, m.id))
            real.push_back(m);
    if (real.empty())
        return false;
    run([&](QUndoCommand *parent) { return new MoveNodesCommand(*this, real, parent); });
    return true;
}

bool DiagramEdits::ChangeSettings(const Config &config, const DiagramEntryInfo &info)
{
    SettingsCommand::State before{m_common.config(), entryInfo()};
    SettingsCommand::State after{config, info};
    // With the current zoom in both states, a difference in zoom alone is no change and makes no
    // step.
    after.config.DisplayScale = before.config.DisplayScale;
    if (before.config == after.config && before.info == after.info)
        return false;
    run([&](QUndoCommand *parent) { return new SettingsCommand(*this, before, after, parent); });
    return true;
}

void DiagramEdits::BeginSession(const QString &name)
{
    // Sessions do not nest: a second call while one is open changes nothing and the first name
    // stays.
    if (!m_session)
        m_session = std::make_unique<StepCommand>(*this, name);
}

bool DiagramEdits::CommitSession()
{
    // Moving the pointer out closes the session in every case, so later edits go to the stack
    // again. A session without commands is dropped here and leaves no undo step.
    std::unique_ptr<StepCommand> session = std::move(m_session);
    if (!session || session->childCount() == 0)
        return false;
    // The commands already ran when run added them, but push calls redo on what it is given;
    // without the skip they would be applied a second time.
    session->SkipNextRedo();
    m_stack.push(session.release());
    return true;
}

void DiagramEdits::RevertSession()
{
    std::unique_ptr<StepCommand> session = std::move(m_session);
    if (!session)
        return;
    // Undoing a session can announce many changes, which are delivered together. The batch is
    // declared after the session and so ends first, with m_session already empty: a listener that
    // edits then makes a step of its own.
    Batch batch(*this);
    session->undo();
}

bool DiagramEdits::Undo()
{
    if (!canUndo())
        return false;
    // One step can hold many commands; the batch turns their announcements into one update and one
    // call per listener.
    Batch batch(*this);
    m_stack.undo();
    return true;
}

bool DiagramEdits::Redo()
{
    if (!canRedo())
        return false;
    Batch batch(*this);
    m_stack.redo();
    return true;
}

// The token is the only handle for Unlisten. Tokens count up and are not reused, so an old one
// cannot remove a newer listener.
int DiagramEdits::Listen(Listener listener)
{
    m_listeners.emplace_back(++m_nextToken, std::move(listener));
    return m_nextToken;
}

void DiagramEdits::Unlisten(int token)
{
    // An unknown token removes nothing. During a delivery the change takes effect from the next
    // one, as endBatch goes through a copy.
    std::erase_if(m_listeners, [token](const auto &l) { return l.first == token; });
}

} // namespace relmap
