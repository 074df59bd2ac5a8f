#include "engine/NodeItem.h"

#include "engine/ChildChunks.h"

namespace relmap {

NodeItem::NodeItem(GameObject *owner, QGraphicsItem *parent) : QGraphicsItem(parent), m_owner(owner)
{
    setFlag(ItemHasNoContents);
    // Input reaches objects through the engine's own dispatch, never through scene items.
    setAcceptedMouseButtons(Qt::NoButton);
}

void NodeItem::SetCulling(bool on)
{
    // The view only skips a subtree whose root has contents to test and promises to hold its children.
    setFlags((flags() & ~(ItemHasNoContents | ItemContainsChildrenInShape)) |
             (on ? ItemContainsChildrenInShape : ItemHasNoContents));
    if (!on)
        SetSubtreeBounds({});
    ChildChunks::Touch(this);
}

void NodeItem::SetSubtreeBounds(const QRectF &bounds)
{
    if (bounds == m_bounds)
        return;
    if (!m_quietBounds)
        prepareGeometryChange();
    m_bounds = bounds;
    ChildChunks::Touch(this);
}

RootItem::RootItem()
{
    setFlag(ItemHasNoContents);
}

} // namespace relmap
