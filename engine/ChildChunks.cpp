/*
 * Draws an object's children through intermediate culling items and keeps those items' bounds
 * correct while the children change. Place files a child with its neighbours and splits a chunk
 * that grows too full. Changes mark the chunk dirty and queue one settle with the engine. Until
 * that runs, boundingRect only widens what it reports. Settle then measures the dirty chunks,
 * keeps last frame's area for one more round and frees chunks left empty.
 */
#include "engine/ChildChunks.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <algorithm>
#include <cmath>

namespace relmap {

ChunkItem::ChunkItem(ChildChunks &owner, QGraphicsItem *parent) : QGraphicsItem(parent), m_owner(owner)
{
    setFlag(ItemContainsChildrenInShape);
    setAcceptedMouseButtons(Qt::NoButton);
}

// Null when no child is visible, and also when a visible one does not cull. Callers must therefore
// test for culling themselves to tell the two apart.
QRectF ChunkItem::exact() const
{
    QRectF bounds;
    for (const QGraphicsItem *c : childItems()) {
        if (!c->isVisibleTo(this))
            continue;
        if (!(c->flags() & ItemContainsChildrenInShape))
            return {}; // a child that may draw anywhere: nothing to vouch for
        bounds |= c->mapRectToParent(c->boundingRect());
    }
    if (bounds.isNull())
        return bounds;
    // Qt widens each child's repaint by a pixel or two beyond its rect; the chunk must hold it.
    const qreal scale = std::sqrt(std::abs(sceneTransform().determinant()));
    // Four device pixels expressed in local units: at a scale of 0.5 the margin is 8. A collapsed
    // transform gets none, which avoids dividing by zero.
    const qreal margin = scale > 1e-9 ? 4 / scale : 0;
    return bounds.adjusted(-margin, -margin, margin, margin);
}

QRectF ChunkItem::boundingRect() const
{
    // Painted before the frame ended (a capture right after a change): only ever widened here, so
    // what the children showed before is still inside.
    if (m_grow) {
        m_grow = false;
        bool culls = true;
        for (const QGraphicsItem *c : childItems())
            culls = culls && (!c->isVisibleTo(this) || (c->flags() & ItemContainsChildrenInShape));
        m_bounds = culls ? m_bounds | exact() : QRectF(-1e9, -1e9, 2e9, 2e9);
    }
    return m_bounds;
}

void ChunkItem::markDirty()
{
    m_grow = true;
    if (!m_dirty) {
        m_dirty = true;
        // A settling chunk is already listed for the next round. A second entry would make Settle
        // reach it again after freeing it.
        if (!m_settling)
            m_owner.m_dirty.push_back(this);
    }
    m_owner.queue();
}

// Takes two rounds after a change. If a child moves from 0..10 to 50..60, the first round reports
// 0..60 and returns true, and the next shrinks to 50..60 and returns false.
bool ChunkItem::settle()
{
    if (m_dirty) {
        bool culls = true;
        for (const QGraphicsItem *c : childItems())
            culls = culls && (!c->isVisibleTo(this) || (c->flags() & ItemContainsChildrenInShape));
        if (culls != bool(flags() & ItemContainsChildrenInShape))
            setFlags((flags() & ~(ItemHasNoContents | ItemContainsChildrenInShape)) |
                     (culls ? ItemContainsChildrenInShape : ItemHasNoContents));
        const QRectF now = culls ? exact() : QRectF();
        // A child that moved away is still repainted where it was, within these bounds.
        m_bounds = now | m_shown;
        m_shown = now;
        m_dirty = false;
        m_grow = false;
        m_settling = m_bounds != now;
    } else if (m_settling) {
        m_bounds = m_shown;
        m_settling = false;
    }
    return m_settling;
}

ChildChunks::~ChildChunks()
{
    if (m_queued)
        m_owner.engine().forgetChunkSettle(this);
    for (ChunkItem *chunk : m_chunks)
        delete chunk;
}

// Null for a child outside any chunk or in a chunk of another owner.
ChunkItem *ChildChunks::chunkOf(const GameObject *child) const
{
    QGraphicsItem *p = child ? child->nodeItem()->parentItem() : nullptr;
    if (!p || p->type() != ChunkItem::Type)
        return nullptr;
    auto *chunk = static_cast<ChunkItem *>(p);
    return &chunk->m_owner == this ? chunk : nullptr;
}

void ChildChunks::Place(int index)
{
    GameObject *child = m_owner.child(index);
    if (!child)
        return;
    ChunkItem *before = nullptr;
    // Earlier siblings without a chunk are skipped, while on the other side only the direct
    // neighbour counts.
    for (int i = index - 1; i >= 0 && !before; --i)
        before = chunkOf(m_owner.child(i));
    ChunkItem *after = index + 1 < m_owner.childCount() ? chunkOf(m_owner.child(index + 1)) : nullptr;
    ChunkItem *current = chunkOf(child);
    // Staying put keeps each chunk a run of consecutive siblings.
    if (current && (current == before || current == after))
        return;
    // The chunk being left needs measuring again, or freeing if this was its last child.
    if (current)
        current->markDirty();
    ChunkItem *target = before ? before : after;
    if (!target) {
        target = new ChunkItem(*this, m_owner.nodeItem());
        // No earlier sibling has a chunk, so the new one goes to the front of the drawing order.
        m_chunks.insert(m_chunks.begin(), target);
        restack();
    }
    child->nodeItem()->setParentItem(target);
    target->markDirty();
    if (target->childItems().size() > kMaxChildren)
        split(target);
}

void ChildChunks::split(ChunkItem *chunk)
{
    QList<QGraphicsItem *> children = chunk->childItems();
    std::sort(children.begin(), children.end(),
              [](const QGraphicsItem *a, const QGraphicsItem *b) { return a->zValue() < b->zValue(); });
    auto *upper = new ChunkItem(*this, m_owner.nodeItem());
    m_chunks.insert(std::find(m_chunks.begin(), m_chunks.end(), chunk) + 1, upper);
    // Splitting at 129 children leaves the lower 64 here and moves the upper 65 to the chunk drawn
    // just above.
    for (qsizetype i = children.size() / 2; i < children.size(); ++i)
        children[i]->setParentItem(upper);
    chunk->markDirty();
    upper->markDirty();
    restack();
}

void ChildChunks::restack()
{
    for (size_t i = 0; i < m_chunks.size(); ++i)
        if (m_chunks[i]->zValue() != qreal(i))
            m_chunks[i]->setZValue(qreal(i));
}

void ChildChunks::Touch(const QGraphicsItem *item)
{
    QGraphicsItem *p = item->parentItem();
    if (p && p->type() == ChunkItem::Type)
        static_cast<ChunkItem *>(p)->markDirty();
}

void ChildChunks::queue()
{
    if (m_queued)
        return;
    m_queued = true;
    m_owner.engine().queueChunkSettle(this);
}

bool ChildChunks::Settle()
{
    // Cleared before the work starts, so that queue can register the next round.
    m_queued = false;
    std::vector<ChunkItem *> work;
    work.swap(m_dirty);
    bool freed = false;
    for (ChunkItem *chunk : work) {
        if (chunk->childItems().isEmpty()) {
            std::erase(m_chunks, chunk);
            delete chunk;
            freed = true;
            continue;
        }
        if (chunk->settle())
            m_dirty.push_back(chunk);
    }
    if (freed)
        restack();
    if (!m_dirty.empty())
        queue();
    return !m_dirty.empty();
}

} // namespace relmap
