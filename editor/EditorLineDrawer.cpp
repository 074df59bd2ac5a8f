#include "editor/EditorLineDrawer.h"

#include "editor/DiagramEdits.h"
#include "editor/EditorTags.h"
#include "editor/GroupController.h"
#include "editor/PersonController.h"
#include "editor/RelationController.h"
#include "editor/lines/LineAssets.h"
#include "editor/lines/LineGroupController.h"
#include "editor/lines/LineHelper.h"
#include "editor/lines/LinePersonController.h"
#include "editor/lines/LineRelationController.h"
#include "editor/lines/MyLine.h"
#include "engine/BoxCollider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <QTextStream>

#include <algorithm>
#include <tuple>

namespace relmap {

using namespace LineControler;

namespace {

// Where a component sits in its object's list, -1 for none.
int slotOf(const GameObject *o, const Component *c)
{
    const auto &all = o->components();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == c)
            return int(i);
    return -1;
}

} // namespace

bool EditorLineDrawer::Node::holdsComponents(const GameObject &o) const
{
    // Components are only ever appended or taken out: one taken out shifts or shortens the list.
    const auto &all = o.components();
    // A slot of -1 matches only a null pointer. The stored pointer is compared with the list
    // before isDestroyed is called on it, so a component that has been freed is never
    // dereferenced.
    auto at = [&](int slot, const Component *c) {
        return slot < 0 ? !c : size_t(slot) < all.size() && all[size_t(slot)].get() == c && !c->isDestroyed();
    };
    return all.size() == components && at(controllerSlot, controller) && at(colliderSlot, collider);
}

bool EditorLineDrawer::readNode(Node &n, GameObject *o)
{
    n = Node();
    n.object = o;
    n.live = !o->isDestroyed() && o->activeInHierarchy();
    if (o->CompareTag(EditorTags::Person))
        n.kind = Kind::Person;
    else if (o->CompareTag(EditorTags::Relation))
        n.kind = Kind::Relation;
    else if (o->CompareTag(EditorTags::Group))
        n.kind = Kind::Group;
    n.controller = o->GetComponent<NodeController>();
    n.collider = o->GetComponent<BoxCollider2D>();
    n.components = o->components().size();
    n.controllerSlot = slotOf(o, n.controller);
    n.colliderSlot = slotOf(o, n.collider);
    n.local = Placement::Of(*o);
    n.colliderBox = n.collider ? n.collider->localBox() : QRectF();
    if ((n.person = dynamic_cast<const PersonController *>(n.controller)))
        n.id = n.person->person().ID;
    else if ((n.relation = dynamic_cast<const RelationController *>(n.controller)))
        n.id = n.relation->relation().ID;
    else if ((n.group = dynamic_cast<const GroupController *>(n.controller)))
        n.id = n.group->group().ID;
    return n.live;
}

EditorLineDrawer::State EditorLineDrawer::scan()
{
    State s;
    s.area = GameObject::FindWithTag(EditorTags::ObjectsArea);
    s.lines = GameObject::FindWithTag(EditorTags::LinesArea);
    if (!s.area)
        return s;
    s.areaToCanvas = ToCanvas(s.area, s.lines);
    s.structure = s.area->engine().structureVersion();
    s.nodes.resize(size_t(s.area->childCount()));
    for (int i = 0; i < s.area->childCount(); ++i)
        readNode(s.nodes[size_t(i)], s.area->child(i));
    index(s);
    std::vector<QRectF> boxes;
    for (const auto *nodes : {&s.persons, &s.relations})
        for (GameObject *o : *nodes) {
            Node &n = s.nodes[size_t(s.where.value(o))];
            if (const QRectF b = BodyBox(o, s.lines); !b.isNull()) {
                n.box = int(boxes.size());
                boxes.push_back(b);
            }
        }
    s.boxes.Assign(std::move(boxes));
    return s;
}

void EditorLineDrawer::index(State &s)
{
    s.where.clear();
    s.persons.clear();
    s.relations.clear();
    s.groups.clear();
    s.personById.clear();
    s.relationById.clear();
    s.groupById.clear();
    s.relationsOf.clear();
    s.groupsOf.clear();
    for (size_t i = 0; i < s.nodes.size(); ++i) {
        const Node &n = s.nodes[i];
        GameObject *o = n.object;
        s.where.insert(o, int(i));
        if (!n.live)
            continue;
        switch (n.kind) {
        case Kind::Person:
            if (n.controller) {
                s.persons.push_back(o);
                if (!s.personById.contains(n.id))
                    s.personById.insert(n.id, o);
            }
            break;
        case Kind::Relation:
            if (n.relation) {
                s.relations.push_back(o);
                if (!s.relationById.contains(n.id))
                    s.relationById.insert(n.id, o);
                // Once per end, as a person's refresh draws a relation once per end naming it.
                for (const RelationPerson &end : n.relation->relation().Persons)
                    s.relationsOf[end.PersonID].push_back(o);
            }
            break;
        case Kind::Group:
            if (n.group) {
                for (const QString &id : n.group->group().personIDs)
                    if (auto &groups = s.groupsOf[id]; groups.empty() || groups.back() != o)
                        groups.push_back(o);
                s.groups.push_back(o);
                if (!s.groupById.contains(n.id))
                    s.groupById.insert(n.id, o);
            }
            break;
        case Kind::Other:
            break;
        }
    }
}

bool EditorLineDrawer::takeNewOrder(State &s)
{
    const size_t count = s.nodes.size();
    size_t k = 0;
    while (k < count && s.area->child(int(k)) == s.nodes[k].object)
        ++k;
    if (k == count)
        return true;
    // One node brought to front: the others keep their order, one place down from it.
    bool toFront = s.area->child(int(count - 1)) == s.nodes[k].object;
    for (size_t i = k; toFront && i + 1 < count; ++i)
        toFront = s.area->child(int(i)) == s.nodes[i + 1].object;
    if (toFront) {
        std::rotate(s.nodes.begin() + std::ptrdiff_t(k), s.nodes.begin() + std::ptrdiff_t(k) + 1,
                    s.nodes.end());
        for (size_t i = k; i < count; ++i)
            s.where[s.nodes[i].object] = int(i);
        movedToEnd(s);
        return true;
    }
    std::vector<Node> nodes(count);
    std::vector<bool> taken(count, false);
    for (size_t i = 0; i < count; ++i) {
        const auto it = s.where.constFind(s.area->child(int(i)));
        if (it == s.where.constEnd() || taken[size_t(*it)])
            return false;
        taken[size_t(*it)] = true;
        nodes[i] = std::move(s.nodes[size_t(*it)]);
    }
    s.nodes = std::move(nodes);
    index(s);
    return true;
}

void EditorLineDrawer::movedToEnd(State &s)
{
    const Node &n = s.nodes.back();
    GameObject *o = n.object;
    if (!n.live)
        return;
    auto toEnd = [o](std::vector<GameObject *> &list) {
        const auto was = std::ptrdiff_t(list.size());
        std::erase(list, o);
        list.insert(list.end(), size_t(was - std::ptrdiff_t(list.size())), o);
    };
    // The first of several nodes of one id is the one found by it: that may be another one now.
    auto firstById = [&](QHash<QString, GameObject *> &byId, auto holds) {
        if (byId.value(n.id) != o)
            return;
        for (const Node &other : s.nodes)
            if (other.live && holds(other) && other.id == n.id) {
                byId.insert(n.id, other.object);
                return;
            }
    };
    switch (n.kind) {
    case Kind::Person:
        if (n.controller) {
            toEnd(s.persons);
            firstById(s.personById, [](const Node &m) { return m.kind == Kind::Person && m.controller; });
        }
        break;
    case Kind::Relation:
        if (n.relation) {
            toEnd(s.relations);
            firstById(s.relationById, [](const Node &m) { return m.kind == Kind::Relation && m.relation; });
            for (const RelationPerson &end : n.relation->relation().Persons)
                if (auto it = s.relationsOf.find(end.PersonID); it != s.relationsOf.end() && it->back() != o)
                    toEnd(*it);
        }
        break;
    case Kind::Group:
        if (n.group) {
            toEnd(s.groups);
            firstById(s.groupById, [](const Node &m) { return m.kind == Kind::Group && m.group; });
            for (const QString &id : n.group->group().personIDs)
                if (auto it = s.groupsOf.find(id); it != s.groupsOf.end() && it->back() != o)
                    toEnd(*it);
        }
        break;
    case Kind::Other:
        break;
    }
}

bool EditorLineDrawer::stillHolds(State &s) const
{
    GameObject *area = GameObject::FindWithTag(EditorTags::ObjectsArea);
    GameObject *lines = GameObject::FindWithTag(EditorTags::LinesArea);
    // A pan moves both areas alike and leaves every canvas box as it was.
    if (!area || area != s.area || lines != s.lines || ToCanvas(area, lines) != s.areaToCanvas ||
        size_t(area->childCount()) != s.nodes.size())
        return false;
    // Order, components and active states change only with the engine's structure: most frames, a
    // drag's among them, look at the nodes' places and boxes only.
    const quint64 structure = area->engine().structureVersion();
    const bool sameStructure = structure == s.structure;
    // Nodes brought to front (each tap on one) keep what was read from them and their boxes, whose
    // order no end search depends on; only the look-ups that follow the drawing order change.
    if (!sameStructure && !takeNewOrder(s))
        return false;
    for (size_t i = 0; i < s.nodes.size(); ++i) {
        Node &n = s.nodes[i];
        GameObject *o = n.object;
        if (!sameStructure &&
            (n.live != (!o->isDestroyed() && o->activeInHierarchy()) || !n.holdsComponents(*o)))
            return false;
        if (!n.live || !n.controller)
            continue;
        // Records change only through the edits, which say so (NodesChanged); a move shows here.
        if (n.box >= 0 && (Placement::Of(*o) != n.local || n.collider->localBox() != n.colliderBox)) {
            n.local = Placement::Of(*o);
            n.colliderBox = n.collider->localBox();
            s.boxes.Update(size_t(n.box), BodyBox(o, s.lines));
        }
    }
    s.structure = structure;
    return true;
}

const EditorLineDrawer::State &EditorLineDrawer::state() const
{
    State &s = m_state;
    const long long frame = Time::frameCount();
    // Nodes added during the frame show in the count at once; everything else is looked at once
    // per frame.
    const bool countHolds =
        !s.stale && s.area && !s.area->isDestroyed() && size_t(s.area->childCount()) == s.nodes.size();
    if (countHolds && s.checkedFrame == frame)
        return s;
    if (!countHolds || !stillHolds(s)) {
        LineControler::BoxGrid was = std::move(s.boxes);
        m_state = scan();
        ++m_rebuilds;
        // Lines drawn among boxes that all stayed need no new end searches.
        if (m_state.boxes.boxes() == was.boxes())
            m_state.boxes = std::move(was);
    }
    m_state.checkedFrame = frame;
    return m_state;
}

// Brings one node's box up to date in the middle of a frame, after the frame's check has already
// been done. It costs one comparison and at most one box update, where a full check would visit
// every node.
void EditorLineDrawer::remeasure(GameObject *node)
{
    // state() hands out m_state as const, while the member itself may be written, so casting the
    // const away is legal here.
    State &s = const_cast<State &>(state());
    const auto it = s.where.constFind(node);
    if (it == s.where.constEnd())
        return;
    Node &n = s.nodes[size_t(*it)];
    // A node without a box, or one whose components changed, is left alone; the next full check
    // sees the changed components and scans again.
    if (n.box < 0 || n.object != node || !n.holdsComponents(*node))
        return;
    if (Placement::Of(*node) != n.local || n.collider->localBox() != n.colliderBox) {
        n.local = Placement::Of(*node);
        n.colliderBox = n.collider->localBox();
        s.boxes.Update(size_t(n.box), BodyBox(node, s.lines));
    }
}

void EditorLineDrawer::RedrawStarted(GameObject *linesArea)
{
    // The kept nodes, checked against the objects area now: the redraw may follow moves made earlier
    // in this frame. Records change only through the edits, which say so (NodesChanged).
    m_state.checkedFrame = -1;
    state();
    m_index.BeginReuse(linesArea);
    BeginRedraw();
    noteDrawnBoxes();
}

void EditorLineDrawer::RedrawFinished()
{
    for (GameObject *line : m_index.EndReuse())
        LineHelper::SettleTaken(line);
    EndRedraw();
}

void EditorLineDrawer::NodesChanged()
{
    m_state.stale = true;
    ForgetFamilies();
}

void EditorLineDrawer::noteDrawnBoxes()
{
    const State &s = state();
    m_drawnBoxes.clear();
    for (const auto *nodes : {&s.persons, &s.relations})
        for (GameObject *o : *nodes)
            if (const int box = s.nodes[size_t(s.where.value(o))].box; box >= 0)
                m_drawnBoxes.insert(o, s.boxes.boxes()[size_t(box)]);
}

void EditorLineDrawer::RedrawTouched(GameObject *linesArea, const LineTouch &touch)
{
    // Drawn in the batch of the edit, which may have moved or resized nodes earlier in this frame.
    m_state.checkedFrame = -1;
    const State &s = state();
    if (!linesArea || linesArea != s.lines)
        return;
    // The ends of any line are walked out of every box they start in: a box that came, went, moved or
    // changed its size since the lines were drawn changes the lines that reached into it.
    std::vector<QRectF> boxes;
    QHash<const GameObject *, QRectF> drawn = std::exchange(m_drawnBoxes, {});
    for (const auto *nodes : {&s.persons, &s.relations})
        for (GameObject *o : *nodes)
            if (const int box = s.nodes[size_t(s.where.value(o))].box; box >= 0) {
                const QRectF now = s.boxes.boxes()[size_t(box)];
                if (const auto was = drawn.constFind(o); was == drawn.constEnd() || *was != now) {
                    boxes.push_back(now);
                    if (was != drawn.constEnd())
                        boxes.push_back(*was);
                }
                drawn.remove(o);
            }
    for (const QRectF &gone : std::as_const(drawn))
        boxes.push_back(gone);
    auto names = [&touch](const MyLine &r) {
        if (r.type == MyLineType::Group)
            return touch.groups.contains(r.baseID) ||
                   std::any_of(r.personIDs.begin(), r.personIDs.end(),
                               [&touch](const QString &id) { return touch.persons.contains(id); });
        if (r.type == MyLineType::Relation)
            return touch.relations.contains(r.baseID) || touch.persons.contains(r.personID);
        return touch.persons.contains(r.baseID) || touch.persons.contains(r.spouseID) ||
               touch.persons.contains(r.fatherID) || touch.persons.contains(r.motherID);
    };
    auto reaches = [&boxes](const MyLine &r) {
        return !r.reach.isNull() && std::any_of(boxes.begin(), boxes.end(),
                                                [&r](const QRectF &b) { return r.reach.intersects(b); });
    };
    QSet<const GameObject *> owners;
    for (GameObject *line : LineHelper::liveLines(linesArea)) {
        const MyLine *r = LineHelper::record(line);
        if (!r || !(names(*r) || reaches(*r)))
            continue;
        owners.insert(r->type == MyLineType::Person     ? s.personById.value(r->baseID)
                      : r->type == MyLineType::Relation ? s.relationById.value(r->baseID)
                                                        : s.groupById.value(r->baseID));
        line->Destroy();
    }
    // What draws lines to a touched node although none was drawn yet: a node that came back.
    for (const QString &id : touch.persons) {
        owners.insert(s.personById.value(id));
        for (GameObject *o : s.relationsOf.value(id))
            owners.insert(o);
        for (GameObject *o : s.groupsOf.value(id))
            owners.insert(o);
    }
    if (!touch.persons.isEmpty())
        for (GameObject *o : s.persons)
            if (const Person *p = personOf(o);
                p && (touch.persons.contains(p->SpouseID) || touch.persons.contains(p->FatherID) ||
                      touch.persons.contains(p->MotherID)))
                owners.insert(o);
    for (const QString &id : touch.relations)
        owners.insert(s.relationById.value(id));
    for (const QString &id : touch.groups)
        owners.insert(s.groupById.value(id));
    // In the order of a full redraw, so that a line drawn by more than one owner ends the same.
    for (GameObject *o : s.persons)
        if (owners.contains(o))
            LinePersonController::drawLinePerson(*this, linesArea, o);
    for (GameObject *o : s.relations)
        if (owners.contains(o))
            LineRelationController::drawLineRelation(*this, linesArea, o);
    for (GameObject *o : s.groups)
        if (owners.contains(o))
            LineGroupController::drawLineGroup(*this, linesArea, o);
    noteDrawnBoxes();
}

void EditorLineDrawer::RefreshLinesPerson(GameObject *linesArea, GameObject *node, bool flag)
{
    // The node being refreshed may have moved since this frame's check, and its lines are to be
    // drawn against its present box.
    remeasure(node);
    LinePersonController::RefreshLinesPerson(*this, linesArea, node, flag);
}

void EditorLineDrawer::RefreshLinesRelation(GameObject *linesArea, GameObject *node, bool)
{
    remeasure(node);
    LineRelationController::RefreshLinesRelation(*this, linesArea, node);
}

void EditorLineDrawer::RefreshLinesGroup(GameObject *linesArea, GameObject *node, bool)
{
    // Groups have no box in the grid, so there is nothing to measure first.
    LineGroupController::RefreshLinesGroup(*this, linesArea, node);
}

void EditorLineDrawer::RefreshGroupFramesOf(GameObject *linesArea, GameObject *person, bool)
{
    // Only the frames round this person can have changed: the other members did not move.
    const Person *p = personOf(person);
    if (!p)
        return;
    // A copy, because refreshing a frame may lead to a new scan that replaces the list being
    // walked.
    const auto groups = state().groupsOf.value(p->ID);
    for (GameObject *group : groups)
        if (!group->isDestroyed())
            LineGroupController::RefreshLinesGroup(*this, linesArea, group);
}

// Asked for from inside a line redraw, for a kin whose lines run to the node redrawn: drawn here, never
// handed back to the editor context, which starts redraws.
void EditorLineDrawer::RefreshLines(GameObject *node, bool flag)
{
    if (!node)
        return;
    GameObject *lines = state().lines;
    if (node->CompareTag(EditorTags::Person)) {
        LinePersonController::RefreshLinesPerson(*this, lines, node, flag);
        RefreshGroupFramesOf(lines, node, flag);
    } else if (node->CompareTag(EditorTags::Relation)) {
        RefreshLinesRelation(lines, node, flag);
    }
}

const LineAssets &EditorLineDrawer::lineAssets() const
{
    return LineAssets::Default();
}

// This and the two look-ups after it return copies, so the caller may go on drawing while the
// State is replaced.
std::vector<GameObject *> EditorLineDrawer::personNodes() const
{
    return state().persons;
}
std::vector<GameObject *> EditorLineDrawer::relationNodes() const
{
    return state().relations;
}

std::vector<GameObject *> EditorLineDrawer::relationsWith(const QString &personID) const
{
    return state().relationsOf.value(personID);
}

template <typename Controller>
const Controller *EditorLineDrawer::controllerOf(const GameObject *node, const Controller *Node::*kept) const
{
    if (!node || node->isDestroyed())
        return nullptr;
    // Read for every line drawn: while the node's components are the ones scanned, no search of them.
    if (const auto it = m_state.where.constFind(node); it != m_state.where.constEnd()) {
        const Node &n = m_state.nodes[size_t(*it)];
        if (n.object == node && n.*kept && n.holdsComponents(*node))
            return n.*kept;
    }
    return node->GetComponent<Controller>();
}

const Person *EditorLineDrawer::personOf(const GameObject *node) const
{
    const auto *c = controllerOf(node, &Node::person);
    return c ? &c->person() : nullptr;
}

const Relation *EditorLineDrawer::relationOf(const GameObject *node) const
{
    const auto *c = controllerOf(node, &Node::relation);
    return c ? &c->relation() : nullptr;
}

const Group *EditorLineDrawer::groupOf(const GameObject *node) const
{
    const auto *c = controllerOf(node, &Node::group);
    return c ? &c->group() : nullptr;
}

void EditorLineDrawer::GroupPlaced(const GameObject *node)
{
    const Group *g = groupOf(node);
    DiagramEdits &edits = m_common.edits();
    if (g && edits.nodeOf(NodeKind::Group, g->ID) == node)
        edits.GroupPlaced(g->ID, node->localPosition());
}

GameObject *EditorLineDrawer::personNodeByID(const QString &id) const
{
    // A person without a spouse or parent asks with an empty ID, which must not find a node whose
    // own ID is empty.
    if (id.isEmpty())
        return nullptr;
    GameObject *o = state().personById.value(id);
    // A node removed this frame is hidden at once and no longer found.
    return o && !o->isDestroyed() && o->activeInHierarchy() ? o : nullptr;
}

GameObject *EditorLineDrawer::personMainPart(const GameObject *node) const
{
    auto *c = node ? node->GetComponent<PersonController>() : nullptr;
    return c ? c->mainPart() : nullptr;
}

// The node passed in is ignored: one grid with the boxes of persons and relations serves every
// line.
const BoxGrid &EditorLineDrawer::avoidBoxes(const GameObject *) const
{
    return state().boxes;
}

QString EditorLineDrawer::DifferenceFromFullScan() const
{
    const State &kept = state();
    const State full = scan();
    QString out;
    QTextStream why(&out);
    if (kept.persons != full.persons || kept.relations != full.relations || kept.groups != full.groups)
        why << "nodes differ; ";
    if (kept.personById != full.personById || kept.relationById != full.relationById ||
        kept.groupById != full.groupById)
        why << "look-up by id differs; ";
    if (kept.relationsOf != full.relationsOf || kept.groupsOf != full.groupsOf)
        why << "relations or groups by person differ; ";
    // In any order: an end search reads them as a set.
    auto sorted = [](std::vector<QRectF> boxes) {
        std::sort(boxes.begin(), boxes.end(), [](const QRectF &a, const QRectF &b) {
            return std::tuple(a.x(), a.y(), a.width(), a.height()) <
                   std::tuple(b.x(), b.y(), b.width(), b.height());
        });
        return boxes;
    };
    if (sorted(kept.boxes.boxes()) != sorted(full.boxes.boxes()))
        why << "avoided boxes differ; ";
    std::vector<GameObject *> lines;
    if (full.lines)
        for (GameObject *o : full.lines->children())
            if (o->CompareTag(LineHelper::kLineTag))
                lines.push_back(o);
    if (m_index.lines() != lines)
        why << "line index differs; ";
    return out;
}

} // namespace relmap
