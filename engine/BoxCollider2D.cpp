#include "engine/BoxCollider2D.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"

namespace relmap {

void BoxCollider2D::SetSize(QSizeF size)
{
    if (size == m_size)
        return;
    m_size = size;
    gameObject()->MarkDrawBoundsDirty(); // culled pointer queries must see the new box
}

void BoxCollider2D::SetOffset(QPointF offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    gameObject()->MarkDrawBoundsDirty();
}

QRectF BoxCollider2D::localBox() const
{
    return {m_offset.x() - m_size.width() / 2, m_offset.y() - m_size.height() / 2, m_size.width(),
            m_size.height()};
}

bool BoxCollider2D::OverlapPoint(QPointF worldPoint) const
{
    // Through the screen, so world and canvas boxes answer the same question: what is under the finger.
    Engine &e = engine();
    const QPointF screen = e.camera().WorldToScreenPoint(worldPoint);
    bool invertible = false;
    const QTransform toLocal = gameObject()->nodeItem()->sceneTransform().inverted(&invertible);
    if (!invertible)
        return false;
    const QPointF p = toLocal.map(e.ScreenToScene(screen));
    const QRectF b = localBox();
    // Rounding through the screen must not lose a point on the edge.
    constexpr qreal eps = 1e-9;
    return p.x() >= b.left() - eps && p.x() <= b.right() + eps && p.y() >= b.top() - eps &&
           p.y() <= b.bottom() + eps;
}

} // namespace relmap
