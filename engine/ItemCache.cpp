#include "engine/ItemCache.h"

#include <QGraphicsItem>

#include <utility>
#include <vector>

namespace relmap {

namespace {
struct Noted
{
    QGraphicsItem *item;
    qsizetype *slot;
};
// The items changed since the last render that is not the window's; the drawing thread's alone.
std::vector<Noted> &changed()
{
    static std::vector<Noted> items;
    return items;
}
} // namespace

void ItemCache::Changed(QGraphicsItem *item, qsizetype &slot)
{
    if (slot >= 0 || item->cacheMode() == QGraphicsItem::NoCache)
        return;
    slot = qsizetype(changed().size());
    changed().push_back({item, &slot});
}

void ItemCache::Forget(qsizetype slot)
{
    if (slot >= 0)
        changed()[size_t(slot)] = {nullptr, nullptr};
}

void ItemCache::DropChanged()
{
    std::vector<Noted> items;
    items.swap(changed());
    for (const Noted &n : items) {
        if (!n.item)
            continue;
        *n.slot = -1;
        // Leaving the cache empties it for every device.
        const QGraphicsItem::CacheMode mode = n.item->cacheMode();
        if (mode == QGraphicsItem::NoCache)
            continue;
        n.item->setCacheMode(QGraphicsItem::NoCache);
        n.item->setCacheMode(mode);
    }
}

} // namespace relmap
