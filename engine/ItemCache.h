#pragma once

#include <QtGlobal>

class QGraphicsItem;

namespace relmap {

// Qt keeps an item's cached drawing once for each device it is shown on (the window, a screenshot,
// an export) but notes a change only once for all of them: the first to paint after the change
// clears the note, and the others go on showing their old pixels, even when the item moves. The
// window alone needs nothing more, so a change is only noted here; a render for anything else first
// drops, on every device, the drawings of the items changed since the last such render, and the
// render and the window then draw those items anew.
class ItemCache
{
public:
    // A change of the item's drawing; slot is the item's own, -1 while no change is noted.
    static void Changed(QGraphicsItem *item, qsizetype &slot);
    // From the item's destructor.
    static void Forget(qsizetype slot);
    // Before a render that is not the window's.
    static void DropChanged();
};

} // namespace relmap
