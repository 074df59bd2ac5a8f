#pragma once

#include <QGraphicsItem>

namespace relmap {

class GameObject;

// The scene-graph node of one GameObject: it carries the object's local transform and visibility and
// paints nothing itself; the items of drawing components are its children.
class NodeItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 1 };

    explicit NodeItem(GameObject *owner, QGraphicsItem *parent = nullptr);

    GameObject *gameObject() const { return m_owner; }
    int type() const override { return Type; }
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

    // While culling, the node vouches that its whole subtree draws inside the bounds (local), so a
    // paint of a region that misses them skips the subtree without visiting its items.
    void SetCulling(bool on);
    void SetSubtreeBounds(const QRectF &bounds);
    // When every part below repaints what it changes itself (edge repaints), new bounds need no
    // repaint of the old and the new ones, which would cover everything inside.
    void SetQuietBounds(bool on) { m_quietBounds = on; }

private:
    GameObject *m_owner;
    QRectF m_bounds;
    bool m_quietBounds = false;
};

// A transform-only item for the layer roots (world, canvases).
class RootItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 2 };

    RootItem();
    int type() const override { return Type; }
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

// The world's root. While the world is left out of the paint (a preview of a zoom) it reports no
// bounds, and Qt skips everything below it, as below any item that vouches for its children's bounds;
// the bounds are reported, not changed, so Qt marks nothing below it either way.
class WorldRootItem : public RootItem
{
public:
    WorldRootItem();
    QRectF boundingRect() const override;
    void SetLeftOut(bool leftOut);

private:
    bool m_leftOut = false;
};

} // namespace relmap
