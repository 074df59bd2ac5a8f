/*
 * Keeps one Qt item in step with its object's rect, enabled flag and colours. Colour setters reach
 * the item at once through Refresh and the subclass's apply, while rect and enabled changes only
 * queue the graphic with the engine for a later sync. Until adopt has supplied an item, Refresh
 * just records the rect.
 */
#include "engine/Graphic.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <QGraphicsItem>

namespace relmap {

Graphic::Graphic()
{
    queueSync(); // the object may already have its rect
}

Graphic::~Graphic()
{
    // The queue entry refers to this object, so it has to be withdrawn before the memory goes.
    if (m_syncQueued)
        engine().forgetGraphicSync(m_syncSlot);
    delete m_item;
}

void Graphic::queueSync()
{
    if (m_syncQueued)
        return;
    m_syncQueued = true;
    m_syncSlot = engine().queueGraphicSync(this);
}

void Graphic::adopt(QGraphicsItem *item)
{
    m_item = item;
    m_item->setParentItem(gameObject()->nodeItem());
    m_item->setZValue(m_sortingOrder);
    gameObject()->MarkDrawBoundsDirty();
}

void Graphic::SetColor(Color color)
{
    if (color == m_color)
        return;
    m_color = color;
    Refresh();
}

void Graphic::SetStateTint(Color tint)
{
    if (tint == m_stateTint)
        return;
    m_stateTint = tint;
    Refresh();
}

Color Graphic::effectiveColor() const
{
    return {m_color.r * m_stateTint.r, m_color.g * m_stateTint.g, m_color.b * m_stateTint.b,
            m_color.a * m_stateTint.a};
}

void Graphic::SetSortingOrder(int order)
{
    m_sortingOrder = order;
    if (m_item)
        m_item->setZValue(order);
}

void Graphic::Refresh()
{
    m_lastRect = gameObject()->rect();
    if (m_item) {
        apply(m_lastRect);
        gameObject()->MarkDrawBoundsDirty();
    }
}

void Graphic::sync()
{
    // Cleared first, so a change made while applying can queue the graphic again.
    m_syncQueued = false;
    if (isDestroyed())
        return;
    if (enabled() != m_lastEnabled && m_item) {
        m_lastEnabled = enabled();
        m_item->setVisible(m_lastEnabled);
        gameObject()->MarkDrawBoundsDirty();
    }
    // A rect that moved and came back before the sync compares equal and is not applied again.
    if (gameObject()->rect() != m_lastRect)
        Refresh();
}

} // namespace relmap
