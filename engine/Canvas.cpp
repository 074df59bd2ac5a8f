/*
 * Fits a canvas laid out for a reference resolution to the actual screen. On an object without a
 * parent it puts the node under a layer item of its own, which carries scale and draw order; on a
 * nested object it only overrides the node's order within the parent. attachToLayer chooses
 * between the two, and the setters go through relayout to bring size and order up to date.
 */
#include "engine/Canvas.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <QGraphicsScene>

#include <algorithm>
#include <cmath>

namespace relmap {

Canvas::Canvas(int sortingOrder) : m_sortingOrder(sortingOrder)
{
    engine().registerCanvas(this);
    attachToLayer();
}

Canvas::~Canvas()
{
    engine().unregisterCanvas(this);
    GameObject *o = gameObject();
    o->m_zOverride.reset();
    if (m_root) {
        // Hand the node back before the layer item goes, or deleting it would take the node along.
        o->nodeItem()->setParentItem(o->parent() ? static_cast<QGraphicsItem *>(o->parent()->nodeItem())
                                                 : engine().worldRoot());
        delete m_root;
    }
}

bool Canvas::isRootCanvas() const
{
    return gameObject()->parent() == nullptr;
}

void Canvas::SetSortingOrder(int order)
{
    m_sortingOrder = order;
    relayout();
}

void Canvas::SetMatchWidthOrHeight(qreal match)
{
    // 0 follows the screen's width alone, 1 its height alone.
    m_match = std::clamp(match, 0.0, 1.0);
    relayout();
}

void Canvas::SetReferenceResolution(QSizeF reference)
{
    // A zero side would be divided by in scaleFactor, so an empty size is ignored and the old one
    // stays.
    if (reference.isEmpty())
        return;
    m_reference = reference;
    relayout();
}

qreal Canvas::scaleFactor() const
{
    const QSize screen = engine().screenSize();
    const qreal byWidth = std::log2(screen.width() / m_reference.width());
    const qreal byHeight = std::log2(screen.height() / m_reference.height());
    return std::exp2(byWidth + (byHeight - byWidth) * m_match);
}

QSizeF Canvas::canvasSize() const
{
    return QSizeF(engine().screenSize()) / scaleFactor();
}

// The canvas origin is the middle of the screen: on 1080x1920, pixel (540, 960) becomes (0, 0). No
// axis is flipped.
QPointF Canvas::ScreenToCanvasPoint(QPointF screen) const
{
    const QSize s = engine().screenSize();
    return (screen - QPointF(s.width() / 2.0, s.height() / 2.0)) / scaleFactor();
}

QPointF Canvas::CanvasToScreenPoint(QPointF canvas) const
{
    const QSize s = engine().screenSize();
    return canvas * scaleFactor() + QPointF(s.width() / 2.0, s.height() / 2.0);
}

void Canvas::attachToLayer()
{
    GameObject *o = gameObject();
    if (isRootCanvas()) {
        if (!m_root) {
            m_root = new RootItem;
            engine().scene()->addItem(m_root);
        }
        o->m_zOverride.reset();
        o->nodeItem()->setParentItem(m_root);
        // Made as a world root, its node may carry the view's shift, which the layer carries now.
        o->applyTransform();
    } else {
        // The node must leave the layer before the layer is deleted, since a graphics item deletes
        // its children with it.
        o->nodeItem()->setParentItem(o->parent()->nodeItem());
        if (m_root) {
            delete m_root;
            m_root = nullptr;
        }
    }
    relayout();
}

void Canvas::placeLayer()
{
    if (!m_root)
        return;
    const QSize screen = engine().screenSize();
    const qreal s = scaleFactor();
    const QPointF shift = engine().viewShift();
    // Scaling comes first, turning y up into Qt's y down, then the origin moves to the screen's
    // centre in unscaled pixels.
    m_root->setTransform(
        QTransform::fromScale(s, -s) *
        QTransform::fromTranslate(screen.width() / 2.0 - shift.x(), screen.height() / 2.0 - shift.y()));
}

void Canvas::relayout()
{
    GameObject *o = gameObject();
    if (m_root) {
        placeLayer();
        // On a tie the canvas draws over the world.
        m_root->setZValue(m_sortingOrder + 0.5);
        o->SetRect(canvasSize(), {0.5, 0.5});
        o->SetLocalPosition({});
    } else if (o->parent()) {
        // A nested canvas has no layer, so its order only counts within its parent, which restacks
        // once the override is set.
        o->m_zOverride = m_sortingOrder;
        o->parent()->restack();
    }
}

} // namespace relmap
