#pragma once

#include <QtGlobal>

namespace relmap {

// Which rows of a long list need to exist: those in view plus a margin of rows on either side, so a
// list of thousands keeps a few dozen rows alive however far it is scrolled.
struct RowRange
{
    int first = 0; // first row, inclusive
    int last = 0;  // one past the last row

    bool contains(int row) const { return row >= first && row < last; }
    int size() const { return last - first; }
    bool operator==(const RowRange &) const = default;
};

class ListRecycler
{
public:
    static constexpr int kMarginRows = 2;

    static RowRange VisibleRows(qreal offset, qreal viewportHeight, qreal itemHeight, int count,
                                int marginRows = kMarginRows);
};

} // namespace relmap
