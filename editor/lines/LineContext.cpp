/*
 * Converts between an object's local units and canvas units, and builds default look-ups for line
 * drawing from the node lists a subclass supplies. ToCanvas carries the arithmetic: CanvasPoint,
 * BodyBox and CanvasRect map through it, and PlaceAt goes back through its inverse. The set of
 * drawn nodes has a say only between BeginRedraw and EndRedraw.
 */
#include "editor/lines/LineContext.h"

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "model/Relation.h"

namespace relmap::LineControler {

QTransform LineContext::ToCanvas(const GameObject *o, const GameObject *canvas)
{
    if (!o)
        return {};
    QTransform t;
    const GameObject *root = o;
    // The left factor acts first, and the root is left for the last step: a point at 3 in a child
    // placed at 10 under a root scaled by 2 becomes 13, then 26, less the canvas origin.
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
    // mapRect gives upright bounds, so a turned node gets a box larger than its body.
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
    // A parent scaled to zero has no inverse; the object then stays where it is.
    if (!invertible)
        return;
    // As SetPosition does it: an anchor shifts the local origin.
    const QTransform own = o->localTransform();
    // With a transform offset of 12 and a local position of 10 the shift is 2, so a target of 50
    // needs position 48.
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

void LineContext::BeginRedraw()
{
    m_inRedraw = true;
    m_drawn.clear();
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
    // Growth of the set shows that the node was new.
    const qsizetype before = m_drawn.size();
    m_drawn.insert(node);
    return m_drawn.size() != before;
}

const BoxGrid &LineContext::avoidBoxes(const GameObject *canvas) const
{
    // Each call refiles the one shared grid, so a reference from an earlier call then shows the
    // new boxes.
    std::vector<QRectF> boxes;
    for (const auto &nodes : {personNodes(), relationNodes()})
        for (const GameObject *n : nodes)
            if (const QRectF b = BodyBox(n, canvas); !b.isNull())
                boxes.push_back(b);
    m_boxes.Assign(std::move(boxes));
    return m_boxes;
}

} // namespace relmap::LineControler
