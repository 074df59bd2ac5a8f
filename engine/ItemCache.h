#pragma once

#include <QGraphicsItem>

namespace relmap {

// Qt keeps an item's cached drawing once for each device it is shown on (the window, a screenshot,
// an export) but notes a change only once for all of them: the first to paint after the change
// clears the note, and the others go on showing their old pixels, even when the item moves. So a
// change drops the pixels of every device, and each draws the item anew.
class ItemCache
{
public:
    static void Drop(QGraphicsItem *item)
    {
        const QGraphicsItem::CacheMode mode = item->cacheMode();
        if (mode == QGraphicsItem::NoCache)
            return;
        item->setCacheMode(QGraphicsItem::NoCache);
        item->setCacheMode(mode);
    }
};

} // namespace relmap
