#include "editor/lines/BoxGrid.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace relmap::LineControler {

namespace {

// A box over more cells than this is kept aside rather than filed in each.
constexpr long long kMaxCellsPerBox = 64;

} // namespace

BoxGrid::Span BoxGrid::SpanOf(const QRectF &r)
{
    Span s;
    const double l = std::min(r.left(), r.right()), rt = std::max(r.left(), r.right());
    const double b = std::min(r.top(), r.bottom()), t = std::max(r.top(), r.bottom());
    // A rect with a NaN side reaches nothing (every comparison fails): it has no span.
    if (std::isnan(l) || std::isnan(rt) || std::isnan(b) || std::isnan(t))
        return s;
    // Far-out coordinates share the outermost cells, so the cell numbers fit. Clamping keeps order,
    // so a box that reaches a rect still shares a cell with it.
    static constexpr double kLimit = kCell * 1e9;
    auto cell = [](double v) { return int(std::floor(std::clamp(v, -kLimit, kLimit) / kCell)); };
    s.x0 = cell(l);
    s.x1 = cell(rt);
    s.y0 = cell(b);
    s.y1 = cell(t);
    s.valid = true;
    return s;
}

bool BoxGrid::reaches(const QRectF &box, const QRectF &area)
{
    return box.left() <= area.right() && box.right() >= area.left() && box.top() <= area.bottom() &&
           box.bottom() >= area.top();
}

void BoxGrid::Assign(std::vector<QRectF> boxes)
{
    // Every grid's filings are told apart from every other's.
    static std::atomic<unsigned long long> filings{0};
    m_filing = ++filings;
    m_moved.clear();
    m_boxes = std::move(boxes);
    m_cells.clear();
    m_loose.clear();
    m_seen.assign(m_boxes.size(), 0);
    m_query = 0;
    for (int i = 0; i < int(m_boxes.size()); ++i)
        file(i);
}

void BoxGrid::file(int index)
{
    const Span s = SpanOf(m_boxes[size_t(index)]);
    if (!s.valid)
        return; // reaches no rect, so no query needs it
    if (s.cells() > kMaxCellsPerBox) {
        m_loose.push_back(index);
        return;
    }
    for (int x = s.x0; x <= s.x1; ++x)
        for (int y = s.y0; y <= s.y1; ++y)
            m_cells[Key(x, y)].push_back(index);
}

void BoxGrid::unfile(int index)
{
    const Span s = SpanOf(m_boxes[size_t(index)]);
    if (!s.valid)
        return;
    if (s.cells() > kMaxCellsPerBox) {
        std::erase(m_loose, index);
        return;
    }
    for (int x = s.x0; x <= s.x1; ++x)
        for (int y = s.y0; y <= s.y1; ++y)
            if (auto it = m_cells.find(Key(x, y)); it != m_cells.end()) {
                std::erase(*it, index);
                if (it->empty())
                    m_cells.erase(it);
            }
}

void BoxGrid::Update(size_t index, const QRectF &box)
{
    if (index >= m_boxes.size() || m_boxes[index] == box)
        return;
    unfile(int(index));
    // A long drag would grow the list without end: past this, it starts again as a new filing
    // (each line is then drawn once more).
    constexpr size_t kMaxMoves = 1 << 16;
    if (m_moved.size() >= kMaxMoves) {
        std::vector<QRectF> boxes = std::move(m_boxes);
        boxes[index] = box;
        Assign(std::move(boxes));
        return;
    }
    m_moved.push_back(m_boxes[index]);
    m_moved.push_back(box);
    m_boxes[index] = box;
    file(int(index));
}

bool BoxGrid::MovedSince(const Stamp &since, const QRectF &area) const
{
    if (since.filing != m_filing || since.moves > m_moved.size())
        return true;
    for (size_t i = since.moves; i < m_moved.size(); ++i)
        if (reaches(m_moved[i], area))
            return true;
    return false;
}

void BoxGrid::Near(const QRectF &area, std::vector<QRectF> &out) const
{
    InSpan(SpanOf(area), out);
    std::erase_if(out, [&](const QRectF &box) { return !reaches(box, area); });
}

void BoxGrid::InSpan(const Span &s, std::vector<QRectF> &out) const
{
    out.clear();
    if (!s.valid)
        return;
    // A long line crosses more cells than there are boxes: looking at every box is cheaper then.
    if (s.cells() > std::max<long long>(16, (long long)m_boxes.size() / 4)) {
        out = m_boxes;
        return;
    }
    if (++m_query == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_query = 1;
    }
    auto take = [&](int i) {
        if (m_seen[size_t(i)] == m_query)
            return;
        m_seen[size_t(i)] = m_query;
        out.push_back(m_boxes[size_t(i)]);
    };
    for (int i : m_loose)
        take(i);
    for (int x = s.x0; x <= s.x1; ++x)
        for (int y = s.y0; y <= s.y1; ++y)
            if (auto it = m_cells.constFind(Key(x, y)); it != m_cells.constEnd())
                for (int i : *it)
                    take(i);
}

} // namespace relmap::LineControler
