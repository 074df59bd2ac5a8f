/*
 * Holds the rect that Qt clips child items to, and announces a change before storing it.
 */
#include "engine/ClipItem.h"

namespace relmap {

ClipItem::ClipItem(QGraphicsItem *parent) : QGraphicsObject(parent)
{
    setFlag(ItemClipsChildrenToShape);
    setFlag(ItemHasNoContents);
}

void ClipItem::SetRect(const QRectF &rect)
{
    if (rect == m_rect)
        return;
    prepareGeometryChange();
    m_rect = rect;
}

} // namespace relmap
