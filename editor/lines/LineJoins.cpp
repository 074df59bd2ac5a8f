/*
 * Groups drawn polylines into connected drawings and names the persons each one touches. Joined
 * cuts the polylines into strokes, merges strokes that meet through a union-find table, then
 * measures each polyline's two end points against the person boxes and credits the hits to the
 * root of the group. Nothing is kept between calls.
 */
#include "editor/lines/LineJoins.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace relmap::LineControler::LineJoins {

namespace {

constexpr double kEps = 0.5;

bool onStroke(QPointF p, const QLineF &s)
{
    // The widening also gives a level or upright stroke's box an area: QRectF::contains answers
    // false for a rectangle without width or height.
    const QRectF box = QRectF(s.p1(), s.p2()).normalized().adjusted(-kEps, -kEps, kEps, kEps);
    if (!box.contains(p))
        return false;
    // Strokes are horizontal or vertical; a slanted one counts by its distance from p.
    const QPointF d = s.p2() - s.p1();
    const double len = std::hypot(d.x(), d.y());
    // So short a stroke has no usable direction and could divide by zero below; the box test has
    // already decided it.
    if (len < kEps)
        return true;
    const double cross = std::abs(d.x() * (p.y() - s.p1().y()) - d.y() * (p.x() - s.p1().x())) / len;
    return cross <= kEps;
}

bool meet(const QLineF &a, const QLineF &b)
{
    // An end on the other stroke covers T and L joins and any overlap of two collinear strokes.
    return onStroke(a.p1(), b) || onStroke(a.p2(), b) || onStroke(b.p1(), a) || onStroke(b.p2(), a);
}

// Zero inside the box or on its edge. For a box from (0, 0) to (10, 10), the point (13, 14) gives
// dx 3 and dy 4, so 5.
double distance(QPointF p, const QRectF &r)
{
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

std::vector<QStringList> Joined(const std::vector<QPolygonF> &lines,
                                const std::vector<std::pair<QString, QRectF>> &persons, double reach)
{
    std::vector<QLineF> strokes;
    std::vector<std::pair<QPointF, size_t>> ends; // a line's first and last point, with a stroke of it
    for (const QPolygonF &line : lines) {
        const size_t first = strokes.size();
        for (qsizetype i = 0; i + 1 < line.size(); ++i)
            if (line[i] != line[i + 1])
                strokes.push_back({line[i], line[i + 1]});
        // A line whose points all coincide adds no stroke, so its ends have no group to belong to
        // and are left out.
        if (strokes.size() > first) {
            ends.push_back({line.front(), first});
            ends.push_back({line.back(), strokes.size() - 1});
        }
    }
    std::vector<int> root(strokes.size());
    std::iota(root.begin(), root.end(), 0);
    auto find = [&](int v) {
        while (root[v] != v)
            v = root[v] = root[root[v]];
        return v;
    };
    // A check of small pictures: every pair is fine.
    for (size_t a = 0; a < strokes.size(); ++a)
        for (size_t b = a + 1; b < strokes.size(); ++b)
            if (meet(strokes[a], strokes[b]))
                root[find(int(a))] = find(int(b));
    std::vector<QStringList> joined(strokes.size());
    std::vector<char> used(strokes.size(), 0);
    // Only roots carry names. The mark tells a root whose drawing touches nobody, which is still
    // returned as an empty list, from a stroke merged into another group.
    for (size_t s = 0; s < strokes.size(); ++s)
        used[find(int(s))] = 1;
    for (const auto &[end, stroke] : ends)
        for (const auto &[name, box] : persons)
            if (QStringList &names = joined[find(int(stroke))]; distance(end, box) <= reach && !names.contains(name))
                names.push_back(name);
    std::vector<QStringList> out;
    for (size_t r = 0; r < strokes.size(); ++r)
        if (used[r]) {
            joined[r].sort();
            out.push_back(joined[r]);
        }
    std::sort(out.begin(), out.end(), [](const QStringList &a, const QStringList &b) {
        return a.join(QChar(u' ')) < b.join(QChar(u' '));
    });
    return out;
}

} // namespace relmap::LineControler::LineJoins
