#pragma once

#include <QHash>
#include <QRectF>

#include <vector>

namespace relmap::LineControler {

// The boxes line ends avoid, filed in square cells so that an end search looks only at the boxes
// near its line instead of at every node of the diagram. Boxes keep their place in the list; one
// can be moved without filing the rest again.
class BoxGrid
{
public:
    BoxGrid() = default;
    // Implicit: a plain list of boxes is a grid of them.
    BoxGrid(std::vector<QRectF> boxes) { Assign(std::move(boxes)); }

    void Assign(std::vector<QRectF> boxes);
    void Update(size_t index, const QRectF &box);
    const std::vector<QRectF> &boxes() const { return m_boxes; }

    // The boxes that reach the rect (edges count), each once, in no particular order.
    void Near(const QRectF &area, std::vector<QRectF> &out) const;

    // Side of a cell in canvas units: about a node's size.
    static constexpr double kCell = 256;

private:
    struct Span
    {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool valid = false; // false: too large or not finite to file by cell
        long long cells() const { return valid ? (long long)(x1 - x0 + 1) * (y1 - y0 + 1) : 0; }
    };
    static Span SpanOf(const QRectF &r);
    static quint64 Key(int x, int y) { return (quint64(quint32(x)) << 32) | quint32(y); }
    void file(int index);
    void unfile(int index);
    static bool reaches(const QRectF &box, const QRectF &area);

    std::vector<QRectF> m_boxes;
    QHash<quint64, std::vector<int>> m_cells;
    std::vector<int> m_loose; // boxes too large to file, looked at by every query
    mutable std::vector<unsigned> m_seen;
    mutable unsigned m_query = 0;
};

} // namespace relmap::LineControler
