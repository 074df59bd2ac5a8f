/*
 * Turns a scroll offset into the half-open range of rows to keep, clamped to the list.
 */
#include "list/ListRecycler.h"

#include <algorithm>
#include <cmath>

namespace relmap {

RowRange ListRecycler::VisibleRows(qreal offset, qreal viewportHeight, qreal itemHeight, int count,
                                   int marginRows)
{
    if (count <= 0 || itemHeight <= 0 || viewportHeight <= 0)
        return {};
    const int top = int(std::floor(offset / itemHeight));
    const int bottom = int(std::ceil((offset + viewportHeight) / itemHeight));
    // In a long list, offset 500, viewport 1000 and rows of 240 give 2 to 7, widened by 2 to 0 to
    // 9.
    RowRange range{std::clamp(top - marginRows, 0, count), std::clamp(bottom + marginRows, 0, count)};
    if (range.last < range.first)
        range.last = range.first;
    return range;
}

} // namespace relmap
