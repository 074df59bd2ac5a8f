#include "engine/ItemCache.h"

#include "engine/NotedItems.h"

#include <QGraphicsItem>

namespace relmap {

namespace {
// The items changed since the last render that is not the window's; the drawing thread's alone.
NotedItems<QGraphicsItem> &changed()
{
    static NotedItems<QGraphicsItem> items;
    return items;
}
} // namespace

void ItemCache::Changed(QGraphicsItem *item, qsizetype &slot)
{
    if (item->cacheMode() != QGraphicsItem::NoCache)
        changed().Note(item, slot);
}

void ItemCache::Forget(qsizetype slot)
{
    changed().Forget(slot);
}

void ItemCache::DropChanged()
{
    for (QGraphicsItem *item : changed().Take()) {
        // Leaving the cache empties it for every device.
        const QGraphicsItem::CacheMode mode = item->cacheMode();
        if (mode == QGraphicsItem::NoCache)
            continue;
        item->setCacheMode(QGraphicsItem::NoCache);
        item->setCacheMode(mode);
    }
}

} // namespace relmap
