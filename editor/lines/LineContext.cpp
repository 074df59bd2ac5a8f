#include "editor/lines/LineContext.h"

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "model/Config.h"
#include "model/Person.h"
#include "editor/lines/SiblingLanes.h"
#include "model/Relation.h"

namespace relmap::LineControler {

QTransform LineContext::ToCanvas(const GameObject *o, const GameObject *canvas)
{
    if (!o)
        return {};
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
    bool invertible = false;
    const QTransform down = up.inverted(&invertible);
    if (!invertible)
        return;
    // As SetPosition does it: an anchor shifts the local origin.
    const QTransform own = o->localTransform();
    const QPointF anchorShift(own.dx() - o->localPosition().x(), own.dy() - o->localPosition().y());
    const QPointF local = down.map(at) - anchorShift;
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

QString familyKey(const QString &fatherID, const QString &motherID)
{
    return fatherID + QChar(u'\n') + motherID;
}

qreal middleHeight(QPointF from, QPointF to)
{
    return (from.y() - to.y()) * 0.5 + to.y();
}

} // namespace

void LineContext::measureLanes(const GameObject *canvas)
{
    const BoxGrid &boxes = avoidBoxes(canvas);
    m_lanesAt = boxes.stamp();
    m_lanes.clear();
    std::vector<SiblingLanes::Stretch> stretches;
    QHash<QPair<QString, qreal>, size_t> stretchOf;
    for (GameObject *node : personNodes()) {
        const Person *p = personOf(node);
        if (!p || (p->FatherID.isEmpty() && p->MotherID.isEmpty()))
            continue;
        GameObject *father = p->FatherID.isEmpty() ? nullptr : personNodeByID(p->FatherID);
        GameObject *mother = p->MotherID.isEmpty() ? nullptr : personNodeByID(p->MotherID);
        if (!father && !mother)
            continue;
        // As the person's own line is drawn: from both parents' middle, or from the one found.
        const QPointF from = father && mother ? (CanvasPoint(father, canvas) + CanvasPoint(mother, canvas)) / 2
                                              : CanvasPoint(father ? father : mother, canvas);
        const QPointF to = CanvasPoint(node, canvas);
        const QString family = familyKey(father ? p->FatherID : QString(), mother ? p->MotherID : QString());
        const auto key = qMakePair(family, middleHeight(from, to));
        auto it = stretchOf.constFind(key);
        if (it == stretchOf.cend()) {
            it = stretchOf.insert(key, stretches.size());
            stretches.push_back({family, key.second, from.x(), from.x()});
        }
        SiblingLanes::Stretch &s = stretches[*it];
        s.lo = std::min(s.lo, to.x());
        s.hi = std::max(s.hi, to.x());
    }
    const float zoom = config().DisplayScale > 0 ? config().DisplayScale : 1;
    const std::vector<int> lanes = SiblingLanes::Assign(stretches, 2 * zoom, SiblingLanes::kClearance * zoom);
    for (auto it = stretchOf.cbegin(); it != stretchOf.cend(); ++it)
        m_lanes.insert(it.key(), it.key().second + SiblingLanes::Offset(lanes[*it], SiblingLanes::kStep * zoom));
}

qreal LineContext::SiblingLineHeight(const GameObject *canvas, const QString &fatherID, const QString &motherID,
                                     QPointF from, QPointF to)
{
    const auto key = qMakePair(familyKey(fatherID, motherID), middleHeight(from, to));
    const BoxGrid::Stamp now = avoidBoxes(canvas).stamp();
    // A family the last measure did not see (a parent just named) is measured anew too.
    if (!m_lanesAt || m_lanesAt->filing != now.filing || m_lanesAt->moves != now.moves || !m_lanes.contains(key))
        measureLanes(canvas);
    return m_lanes.value(key, key.second);
}

void LineContext::BeginRedraw()
{
    m_inRedraw = true;
    m_drawn.clear();
    // Links may have changed with nothing moved.
    m_lanesAt.reset();
}

void LineContext::EndRedraw()
{
    m_inRedraw = false;
    m_drawn.clear();
}

bool LineContext::FirstDrawInRedraw(const GameObject *node)
{
    if (!m_inRedraw)
        return true;
    const qsizetype before = m_drawn.size();
    m_drawn.insert(node);
    return m_drawn.size() != before;
}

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
