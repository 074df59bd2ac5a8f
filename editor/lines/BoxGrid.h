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

    // The moves since a moment. An end search looks only at boxes that reach the strip its line
    // sweeps, so a line drawn at a stamp comes out the same while no box that moved since (from or
    // to where) reaches that strip. A stamp of another filing (Assign) counts as everything moved.
    struct Stamp
    {
        unsigned long long filing = 0;
        size_t moves = 0;
    };
    Stamp stamp() const { return {m_filing, m_moved.size()}; }
    bool MovedSince(const Stamp &since, const QRectF &area) const;

    // The boxes that reach the rect (edges count), each once, in no particular order.
    void Near(const QRectF &area, std::vector<QRectF> &out) const;

    // Side of a cell in canvas units: about a node's size.
    static constexpr double kCell = 256;

    // The cells a rect covers. Rects over the same cells have the same candidate boxes, so a walk of
    // small probes along a line asks again only when it enters other cells.
    struct Span
    {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool valid = false; // false: a NaN side, which reaches nothing
        long long cells() const { return valid ? (long long)(x1 - x0 + 1) * (y1 - y0 + 1) : 0; }
        bool operator==(const Span &) const = default;
    };
    static Span SpanOf(const QRectF &r);
    // Every box that may reach a rect over these cells, each once and unfiltered: those filed in
    // them and the loose ones, or every box when the span covers more cells than that would save.
    void InSpan(const Span &s, std::vector<QRectF> &out) const;

private:
    static quint64 Key(int x, int y) { return (quint64(quint32(x)) << 32) | quint32(y); }
    void file(int index);
    void unfile(int index);
    static bool reaches(const QRectF &box, const QRectF &area);

    std::vector<QRectF> m_boxes;
    unsigned long long m_filing = 0;
    std::vector<QRectF> m_moved; // the old and the new box of each move since the filing
    QHash<quint64, std::vector<int>> m_cells;
    std::vector<int> m_loose; // boxes too large to file, looked at by every query
    mutable std::vector<unsigned> m_seen;
    mutable unsigned m_query = 0;
};

} // namespace relmap::LineControler
