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

WorldRootItem::WorldRootItem()
{
    // Drawn (as nothing) so that Qt tests its bounds; its children never reach past them.
    setFlag(ItemHasNoContents, false);
    setFlag(ItemContainsChildrenInShape);
}

QRectF WorldRootItem::boundingRect() const
{
    // Far past any diagram, yet inside Qt's integer device rects at any zoom of the view. Left out, a
    // speck far off screen: Qt grows an empty rect to a point at the origin, which a paint would meet.
    constexpr qreal kFar = 1e8;
    return m_leftOut ? QRectF(kFar, kFar, 1, 1) : QRectF(-kFar, -kFar, 2 * kFar, 2 * kFar);
}

void WorldRootItem::SetLeftOut(bool leftOut)
{
    if (leftOut == m_leftOut)
        return;
    m_leftOut = leftOut;
    // Back in: everything under it is painted again (its own rect is the whole world).
    if (!leftOut)
        update();
}

} // namespace relmap
