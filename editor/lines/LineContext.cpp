/*
 * Converts between an object's local units and canvas units, and settles at which height the line
 * from parents to a child runs across. Persons are grouped into families by those parents that
 * have nodes; a family yields horizontal stretches, each stretch gets a lane, and the resulting
 * heights go into a table that SiblingLineHeight reads. The box grid's stamp tells when that table
 * is out of date: a new filing measures every family again, mere moves only the families asked
 * for. BeginRedraw and EndRedraw bracket a full redraw, in which person points are kept and
 * repeated draws are turned down.
 */
#include "editor/lines/LineContext.h"

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "model/Config.h"
#include "model/Person.h"
#include "model/Relation.h"

#include <algorithm>

namespace relmap::LineControler {

QTransform LineContext::ToCanvas(const GameObject *o, const GameObject *canvas)
{
    if (!o)
        return {};
    // Qt applies the left factor first, so putting each ancestor on the right climbs outwards from
    // local units.
    QTransform t;
    const GameObject *root = o;
    for (; root->parent(); root = root->parent())
        t = t * root->localTransform();
    // The root's own move is taken relative to the canvas origin, so that two roots at the same
    // place cancel exactly and what lies below them does not depend on where that is.
    const QTransform r = root->localTransform();
    const QPointF origin = canvas ? canvas->position() : QPointF();
    return t * QTransform(r.m11(), r.m12(), r.m21(), r.m22(), r.dx() - origin.x(), r.dy() - origin.y());
}

QPointF LineContext::CanvasPoint(const GameObject *o, const GameObject *canvas)
{
    return ToCanvas(o, canvas).map(QPointF());
}

QRectF LineContext::BodyBox(const GameObject *node, const GameObject *canvas)
{
    const BoxCollider2D *box = node ? node->GetComponent<BoxCollider2D>() : nullptr;
    // mapRect gives the upright bounding rect, so a rotated node's box is larger than its
    // collider. avoidBoxes leaves out the null rect returned without one.
    return box ? ToCanvas(node, canvas).mapRect(box->localBox()) : QRectF();
}

QRectF LineContext::CanvasRect(const GameObject *part, const GameObject *canvas)
{
    return part ? ToCanvas(part, canvas).mapRect(part->rect()) : QRectF();
}

void LineContext::PlaceAt(GameObject *o, QPointF at, const GameObject *canvas)
{
    if (!o)
        return;
    const QPointF origin = canvas ? canvas->position() : QPointF();
    // Parent's local units (world units for a root) to canvas units, and back.
    const QTransform up =
        o->parent() ? ToCanvas(o->parent(), canvas) : QTransform::fromTranslate(-origin.x(), -origin.y());
    // A parent scaled to zero has no inverse: no local position would reach the point, so the
    // object stays put.
    bool invertible = false;
    const QTransform down = up.inverted(&invertible);
    if (!invertible)
        return;
    // As SetPosition does it: an anchor shifts the local origin.
    const QTransform own = o->localTransform();
    // With a local position of x 10 and a transform dx of 12 the shift is 2, so reaching 50 in the
    // parent's units takes a local x of 48.
    const QPointF anchorShift(own.dx() - o->localPosition().x(), own.dy() - o->localPosition().y());
    const QPointF local = down.map(at) - anchorShift;
    // QPointF compares with a tolerance, so rounding from the way there and back does not count as
    // a move.
    if (o->localPosition() != local)
        o->SetLocalPosition(local);
}

std::vector<GameObject *> LineContext::relationsWith(const QString &personID) const
{
    std::vector<GameObject *> out;
    for (GameObject *relation : relationNodes())
        if (const Relation *r = relationOf(relation))
            for (const RelationPerson &end : r->Persons)
                if (end.PersonID == personID)
                    out.push_back(relation);
    return out;
}

namespace {

// The line break keeps the two IDs apart: without it "ab" with "c" and "a" with "bc" would be one
// family.
QString familyKey(const QString &fatherID, const QString &motherID)
{
    // One allocation: asked for at every child's line, twice in a full redraw.
    QString key(fatherID.size() + 1 + motherID.size(), Qt::Uninitialized);
    QChar *out = std::copy(fatherID.cbegin(), fatherID.cend(), key.data());
    *out++ = QChar(u'\n');
    std::copy(motherID.cbegin(), motherID.cend(), out);
    return key;
}

// The result is part of a hash key matched exactly, so measuring and looking up must share this
// one expression. From y 300 to y 100 it gives 200.
qreal middleHeight(QPointF from, QPointF to)
{
    return (from.y() - to.y()) * 0.5 + to.y();
}

} // namespace

void LineContext::measureLanes(const GameObject *canvas)
{
    m_families.clear();
    for (GameObject *node : personNodes()) {
        const Person *p = personOf(node);
        if (!p || (p->FatherID.isEmpty() && p->MotherID.isEmpty()))
            continue;
        // A parent whose ID finds no node counts as absent. SiblingLineHeight needs an empty ID
        // for such a parent too, or its key matches no family and the call measures everything
        // again.
        GameObject *father = p->FatherID.isEmpty() ? nullptr : personNodeByID(p->FatherID);
        GameObject *mother = p->MotherID.isEmpty() ? nullptr : personNodeByID(p->MotherID);
        if (!father && !mother)
            continue;
        // As the person's own line is drawn: from both parents' middle, or from the one found.
        FamilyNodes &family =
            m_families[familyKey(father ? p->FatherID : QString(), mother ? p->MotherID : QString())];
        family.father = father;
        family.mother = mother;
        family.children.push_back(node);
    }
    m_stretches.clear();
    m_laneOf.clear();
    // Nothing to take out first: every family is appended once.
    for (auto it = m_families.cbegin(); it != m_families.cend(); ++it)
        appendStretches(canvas, it.key(), *it);
    m_allFresh = true;
    m_fresh.clear();
    assignLanes();
}

// Closes the gaps in place: the other families keep their order and lanes, and this one's
// stretches end up last, where assignLanesOf looks for them. Both vectors must shrink in step.
void LineContext::remeasureFamily(const GameObject *canvas, const QString &family)
{
    size_t kept = 0;
    for (size_t i = 0; i < m_stretches.size(); ++i) {
        if (m_stretches[i].family == family) {
            // Noting heights only adds or replaces entries, so one for a height the family no
            // longer has would linger.
            m_lanes.remove(qMakePair(family, m_stretches[i].height));
            continue;
        }
        if (kept != i) {
            m_stretches[kept] = std::move(m_stretches[i]);
            m_laneOf[kept] = m_laneOf[i];
        }
        ++kept;
    }
    m_stretches.resize(kept);
    m_laneOf.resize(kept);
    const auto found = m_families.constFind(family);
    if (found != m_families.cend())
        appendStretches(canvas, family, *found);
}

// Children with equal middle heights share a stretch: with parents at y 300, children at y 100,
// 100 and 120 give two, at 200 and 210. Needs at least one parent node, and the family's earlier
// stretches already removed.
void LineContext::appendStretches(const GameObject *canvas, const QString &family, const FamilyNodes &nodes)
{
    const QPointF from = nodes.father && nodes.mother
                             ? (PersonPoint(nodes.father, canvas) + PersonPoint(nodes.mother, canvas)) / 2
                             : PersonPoint(nodes.father ? nodes.father : nodes.mother, canvas);
    const size_t first = m_stretches.size();
    for (GameObject *child : nodes.children) {
        const QPointF to = PersonPoint(child, canvas);
        const qreal height = middleHeight(from, to);
        auto it = std::find_if(m_stretches.begin() + qsizetype(first), m_stretches.end(),
                               [&](const SiblingLanes::Stretch &s) { return s.height == height; });
        if (it == m_stretches.end()) {
            // Starts as a point at the parents' x and is widened below: from 100, children at 40
            // and 180 make it 40 to 180.
            m_stretches.push_back({family, height, from.x(), from.x()});
            m_laneOf.push_back(0);
            // push_back may have moved the storage, so the iterator is taken afresh.
            it = m_stretches.end() - 1;
        }
        it->lo = std::min(it->lo, to.x());
        it->hi = std::max(it->hi, to.x());
    }
}

void LineContext::assignLanes()
{
    const float zoom = config().DisplayScale > 0 ? config().DisplayScale : 1;
    m_laneOf = SiblingLanes::Assign(m_stretches, 2 * zoom, SiblingLanes::kClearance * zoom);
    noteHeights();
}

// Leaves the other families' lanes alone, so lines already drawn at their heights still fit.
void LineContext::assignLanesOf(const QString &family)
{
    const float zoom = config().DisplayScale > 0 ? config().DisplayScale : 1;
    // The family's stretches stand last (remeasureFamily); each takes a lane the others leave free.
    size_t first = m_stretches.size();
    while (first > 0 && m_stretches[first - 1].family == family)
        --first;
    // Each lane is stored before the next search, so later stretches of the family see it.
    for (size_t i = first; i < m_stretches.size(); ++i)
        m_laneOf[i] =
            SiblingLanes::FreeLane(m_stretches[i], m_stretches, m_laneOf, 2 * zoom, SiblingLanes::kClearance * zoom);
    // The other families' heights stand as noted, unless they were noted at another zoom.
    if (zoom != m_lanesZoom)
        noteHeights();
    else
        for (size_t i = first; i < m_stretches.size(); ++i)
            noteHeight(i, zoom);
}

// Offsets scale with the zoom, so at a new zoom the heights are worked out again from the same
// lanes.
void LineContext::noteHeights()
{
    const float zoom = config().DisplayScale > 0 ? config().DisplayScale : 1;
    m_lanes.clear();
    m_lanesZoom = zoom;
    for (size_t i = 0; i < m_stretches.size(); ++i)
        noteHeight(i, zoom);
}

void LineContext::noteHeight(size_t i, float zoom)
{
    m_lanes.insert(qMakePair(m_stretches[i].family, m_stretches[i].height),
                   m_stretches[i].height + SiblingLanes::Offset(m_laneOf[i], SiblingLanes::kStep * zoom));
}

// The families hold plain node pointers, so this must run before a lookup that follows a node's
// removal. Without a stamp, the next lookup measures everything.
void LineContext::ForgetFamilies()
{
    m_lanesAt.reset();
    m_families.clear();
}

qreal LineContext::SiblingLineHeight(const GameObject *canvas, const QString &fatherID, const QString &motherID,
                                     QPointF from, QPointF to)
{
    const QString family = familyKey(fatherID, motherID);
    const auto key = qMakePair(family, middleHeight(from, to));
    // The base avoidBoxes files a new grid at each call, which means a full measure each time; the
    // cheaper path below needs an override that keeps its grid and updates it.
    const BoxGrid::Stamp now = avoidBoxes(canvas).stamp();
    // Filed anew, or a family the last measure did not see (a parent just named): all again.
    if (!m_lanesAt || m_lanesAt->filing != now.filing || !m_families.contains(family)) {
        m_lanesAt = now;
        measureLanes(canvas);
    } else if (m_lanesAt->moves != now.moves) {
        m_lanesAt = now;
        m_allFresh = false;
        // Families measured since an earlier move are stale again as well.
        m_fresh.clear();
    }
    if (!m_allFresh && !m_fresh.contains(family)) {
        m_fresh.insert(family);
        remeasureFamily(canvas, family);
        assignLanesOf(family);
    }
    // Without a matching stretch the line runs at the plain middle height.
    return m_lanes.value(key, key.second);
}

void LineContext::BeginRedraw()
{
    m_inRedraw = true;
    m_drawn.clear();
    m_personPoints.clear();
    // Links may have changed with nothing moved.
    ForgetFamilies();
}

void LineContext::EndRedraw()
{
    m_inRedraw = false;
    m_drawn.clear();
    m_personPoints.clear();
}

QPointF LineContext::PersonPoint(const GameObject *person, const GameObject *canvas)
{
    if (!m_inRedraw)
        return CanvasPoint(person, canvas);
    // Points are kept for one canvas at a time, as they are relative to its origin.
    if (canvas != m_pointsCanvas) {
        m_personPoints.clear();
        m_pointsCanvas = canvas;
    }
    const auto it = m_personPoints.constFind(person);
    if (it != m_personPoints.cend())
        return *it;
    return *m_personPoints.insert(person, CanvasPoint(person, canvas));
}

bool LineContext::FirstDrawInRedraw(const GameObject *node)
{
    if (!m_inRedraw)
        return true;
    // Inserting a node already in the set leaves its size unchanged, which marks a repeat.
    const qsizetype before = m_drawn.size();
    m_drawn.insert(node);
    return m_drawn.size() != before;
}

// Nodes without a box are skipped, so a box's place in the grid is not its node's place in the
// lists. The returned grid is refilled by the next call.
const BoxGrid &LineContext::avoidBoxes(const GameObject *canvas) const
{
    std::vector<QRectF> boxes;
    for (const auto &nodes : {personNodes(), relationNodes()})
        for (const GameObject *n : nodes)
            if (const QRectF b = BodyBox(n, canvas); !b.isNull())
                boxes.push_back(b);
    m_boxes.Assign(std::move(boxes));
    return m_boxes;
}

} // namespace relmap::LineControler
