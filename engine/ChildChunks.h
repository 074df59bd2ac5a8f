#pragma once

#include <QGraphicsItem>

#include <vector>

namespace relmap {

class ChildChunks;
class GameObject;

// A run of consecutive siblings' items under one culling item: Qt's paint walk tests each child of an
// item in turn, so a parent of thousands of children (the lines and nodes of a large diagram) costs a
// test of each on every repaint, however small. Chunks of them are tested once each instead.
class ChunkItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 3 };

    ChunkItem(ChildChunks &owner, QGraphicsItem *parent);
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
    friend class ChildChunks;
    QRectF exact() const;
    void markDirty();
    // At the end of a frame: the bounds of what the children show now and of what they showed at the
    // end of the last frame, whose areas a repaint still has to reach. True while that older part
    // still has to be let go.
    bool settle();

    ChildChunks &m_owner;
    mutable QRectF m_bounds;
    mutable bool m_grow = false; // a child changed since the bounds were last widened
    QRectF m_shown;              // what the children showed at the end of the last frame
    bool m_dirty = false;
    bool m_settling = false;
};

// Keeps the children's items of one object in chunks, in sibling order, so that the drawing order is
// that of the children themselves. For objects whose children are many culling subtrees
// (GameObject::SetCullsSubtree) and which draw nothing themselves; a chunk holding a child that does
// not cull stops culling.
class ChildChunks
{
public:
    explicit ChildChunks(GameObject &owner) : m_owner(owner) {}
    ~ChildChunks();
    ChildChunks(const ChildChunks &) = delete;
    ChildChunks &operator=(const ChildChunks &) = delete;

    // Files the child at `index` among the owner's children next to its neighbours.
    void Place(int index);
    // A child's drawing may have grown, moved, or shown: the chunk holding `item` is measured again.
    static void Touch(const QGraphicsItem *item);
    // End of a frame: chunks measured, the empty ones freed. True while some still have to settle.
    bool Settle();

    static constexpr int kMaxChildren = 128;

private:
    friend class ChunkItem;
    ChunkItem *chunkOf(const GameObject *child) const;
    void split(ChunkItem *chunk);
    void restack();
    void queue();

    GameObject &m_owner;
    std::vector<ChunkItem *> m_chunks; // in drawing order
    std::vector<ChunkItem *> m_dirty;
    bool m_queued = false;
};

} // namespace relmap
