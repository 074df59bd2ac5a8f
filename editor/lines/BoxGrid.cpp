#include "editor/lines/BoxGrid.h"

#include <algorithm>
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
    // Beyond this the cell numbers would not fit; such boxes are simply kept aside.
    constexpr double kLimit = kCell * 1e9;
    if (!(std::abs(l) < kLimit && std::abs(rt) < kLimit && std::abs(b) < kLimit && std::abs(t) < kLimit))
        return s;
    s.x0 = int(std::floor(l / kCell));
    s.x1 = int(std::floor(rt / kCell));
    s.y0 = int(std::floor(b / kCell));
    s.y1 = int(std::floor(t / kCell));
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
    if (!s.valid || s.cells() > kMaxCellsPerBox) {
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
    if (!s.valid || s.cells() > kMaxCellsPerBox) {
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
    m_boxes[index] = box;
    file(int(index));
}

void BoxGrid::Near(const QRectF &area, std::vector<QRectF> &out) const
{
    out.clear();
    const Span s = SpanOf(area);
    // A long line crosses more cells than there are boxes: looking at every box is cheaper then.
    if (!s.valid || s.cells() > std::max<long long>(16, (long long)m_boxes.size() / 4)) {
        for (const QRectF &box : m_boxes)
            if (reaches(box, area))
                out.push_back(box);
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
        if (reaches(m_boxes[size_t(i)], area))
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
