/*
 * Places linked nodes by simulated forces: all nearby nodes push each other apart, links pull
 * their ends together, and the allowed step shrinks from round to round. Parts without links
 * between them are then packed into rows, and finally each node snaps to a grid cell of its own.
 * The snapping has to follow the packing, because it is what keeps nodes from overlapping. No
 * random numbers are used, so the same input gives the same picture.
 */
#include "interchange/ForceLayout.h"

#include <QHash>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace relmap {

namespace {

// Key for two separate grids: a coarse one for finding neighbours during the simulation and one of
// node-sized cells for the final places.
struct Cell
{
    int x, y;
    friend bool operator==(Cell a, Cell b) { return a.x == b.x && a.y == b.y; }
};

// `y` goes through quint32 so that the sign bits of a negative value don't spill into the half
// that holds `x`.
size_t qHash(Cell c, size_t seed = 0) { return ::qHash((qint64(c.x) << 32) ^ quint32(c.y), seed); }

// Repulsion leaves parts with no link between them far apart, around empty canvas: each part
// keeps its shape and they are set side by side in rows, the largest first.
void packParts(std::vector<QPointF> &at, const std::vector<std::pair<int, int>> &edges, double cellW, double cellH)
{
    const int n = int(at.size());
    std::vector<int> root(n);
    std::iota(root.begin(), root.end(), 0);
    // Finds the representative of a part and shortens the path on the way, so long chains of links
    // stay cheap to follow.
    auto find = [&](int v) {
        while (root[v] != v)
            v = root[v] = root[root[v]];
        return v;
    };
    for (auto [a, b] : edges)
        root[find(a)] = find(b);
    std::vector<int> partOf(n, -1);
    std::vector<std::vector<int>> parts;
    for (int i = 0; i < n; ++i) {
        int &part = partOf[find(i)];
        if (part < 0) {
            part = int(parts.size());
            parts.emplace_back();
        }
        parts[part].push_back(i);
    }
    if (parts.size() < 2)
        return;
    std::vector<QRectF> frames;
    double area = 0, widest = 0;
    for (const auto &part : parts) {
        // QSizeF() is -1 by -1, which makes these rectangles invalid but not null. Uniting with a
        // null one, 0 by 0, would be skipped and the point lost.
        QRectF frame(at[part.front()], QSizeF());
        for (int i : part)
            frame |= QRectF(at[i], QSizeF());
        // The frame so far spans centres only; half a cell on each side makes room for the nodes
        // on its border.
        frame.adjust(-cellW / 2, -cellH / 2, cellW / 2, cellH / 2);
        frames.push_back(frame);
        area += frame.width() * frame.height();
        widest = std::max(widest, frame.width());
    }
    std::vector<int> order(parts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return parts[a].size() > parts[b].size(); });
    // Aims at an overall shape somewhat wider than high: a total area of 1000000 gives rows of
    // 1300, unless a single part is wider. The x > 0 test below keeps a row from being closed
    // while still empty.
    const double rowWidth = std::max(widest, std::sqrt(area) * 1.3);
    double x = 0, y = 0, rowHeight = 0;
    for (int p : order) {
        const QRectF &frame = frames[p];
        if (x > 0 && x + frame.width() > rowWidth) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        // The frame's left edge to x and its upper edge (largest y) to y.
        const QPointF shift(x - frame.left(), y - frame.bottom());
        for (int i : parts[p])
            at[i] += shift;
        x += frame.width();
        rowHeight = std::max(rowHeight, frame.height());
    }
}

} // namespace

std::vector<QPointF> LayOutCorrelation(const std::vector<QSizeF> &sizes, const std::vector<std::pair<int, int>> &links,
                                       double gap)
{
    const int n = int(sizes.size());
    std::vector<QPointF> at(n);
    if (n == 0)
        return at;
    // Each cell fits the largest node plus the gap. Starting from 1 keeps empty sizes from giving
    // a zero cell, by which the code later divides.
    double cellW = 1, cellH = 1;
    for (const QSizeF &s : sizes) {
        cellW = std::max(cellW, s.width());
        cellH = std::max(cellH, s.height());
    }
    cellW += gap;
    cellH += gap;
    const double k = std::max(cellW, cellH) * 1.2;

    // The simulation and packParts() index with these unchecked, so links out of range or to the
    // same node are dropped here. A repeated link stays and pulls twice.
    std::vector<std::pair<int, int>> edges;
    for (auto [a, b] : links)
        if (a >= 0 && b >= 0 && a < n && b < n && a != b)
            edges.push_back({a, b});

    // A sunflower spiral by index: spread out and the same every time.
    const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
    for (int i = 0; i < n; ++i)
        at[i] = QPointF(std::cos(i * golden), std::sin(i * golden)) * k * std::sqrt(i + 0.5);

    const int rounds = n > 2000 ? 60 : 150;
    // The furthest a node may move in one round. For 100 nodes it starts at 10k and falls by k /
    // 15 in each of the 150 rounds, but never below 0.05k.
    double temperature = k * std::sqrt(double(n));
    const double cooling = temperature / rounds;
    std::vector<QPointF> move(n);
    QHash<Cell, std::vector<int>> grid;
    for (int round = 0; round < rounds; ++round) {
        std::fill(move.begin(), move.end(), QPointF());
        // Pushing apart only within reach, found through a grid of that size.
        const double reach = 3 * k;
        // Rebuilt each round because the nodes have moved. A cell is as wide as the reach, so the
        // 3 by 3 cells around a node hold everyone who can push it. floor() keeps the cells on
        // both sides of 0 apart, where a plain cast would merge them.
        grid.clear();
        auto cellOf = [&](QPointF p) { return Cell{int(std::floor(p.x() / reach)), int(std::floor(p.y() / reach))}; };
        for (int i = 0; i < n; ++i)
            grid[cellOf(at[i])].push_back(i);
        for (int i = 0; i < n; ++i) {
            const Cell c = cellOf(at[i]);
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const auto it = grid.constFind(Cell{c.x + dx, c.y + dy});
                    if (it == grid.cend())
                        continue;
                    for (int j : *it) {
                        if (j == i)
                            continue;
                        QPointF d = at[i] - at[j];
                        double len = std::hypot(d.x(), d.y());
                        if (len > reach)
                            continue;
                        if (len < 1e-6) {
                            d = QPointF(std::cos(i + j), std::sin(i + j));
                            len = 1e-3;
                        }
                        move[i] += d / len * (k * k / len);
                    }
                }
        }
        for (auto [a, b] : edges) {
            const QPointF d = at[a] - at[b];
            const double len = std::max(1e-6, std::hypot(d.x(), d.y()));
            // The pull grows as len² / k while the push falls as k² / len, so a linked pair on its
            // own balances at distance k. At 2k the pull is 4k against a push of k / 2.
            const QPointF pull = d / len * (len * len / k);
            move[a] -= pull;
            move[b] += pull;
        }
        // Positions change only after all forces are summed, so the result doesn't depend on which
        // node is handled first.
        for (int i = 0; i < n; ++i) {
            move[i] -= at[i] * 0.02; // a little gravity keeps loose parts near the rest
            const double len = std::hypot(move[i].x(), move[i].y());
            if (len > 1e-9)
                at[i] += move[i] / len * std::min(len, temperature);
        }
        temperature = std::max(k * 0.05, temperature - cooling);
    }

    packParts(at, edges, cellW, cellH);

    // Nearest free cell, nodes nearest the middle first, so the middle stays dense.
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::hypot(at[a].x(), at[a].y()) < std::hypot(at[b].x(), at[b].y());
    });
    QHash<Cell, int> taken;
    for (int i : order) {
        const Cell want{int(std::lround(at[i].x() / cellW)), int(std::lround(at[i].y() / cellH))};
        Cell best = want;
        // Ring 0 is the wanted cell itself, already taken, so a search really begins with the 8
        // cells around it. `best` changes only to a free cell, which ends the loop after the first
        // ring that has one.
        for (int ring = 0; taken.contains(best); ++ring) {
            double bestDistance = 1e300;
            for (int dx = -ring; dx <= ring; ++dx)
                for (int dy = -ring; dy <= ring; ++dy) {
                    if (std::max(std::abs(dx), std::abs(dy)) != ring)
                        continue;
                    const Cell c{want.x + dx, want.y + dy};
                    if (taken.contains(c))
                        continue;
                    // Measured from the position before snapping, so among the free cells of a
                    // ring the node takes the one it is really closest to.
                    const double d = std::hypot(c.x * cellW - at[i].x(), c.y * cellH - at[i].y());
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = c;
                    }
                }
        }
        taken.insert(best, i);
        at[i] = QPointF(best.x * cellW, best.y * cellH);
    }
    // Centres on the outermost node centres; unlike the family tree, sizes play no part here.
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    for (const QPointF &p : at) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        bottom = std::min(bottom, p.y());
        top = std::max(top, p.y());
    }
    const QPointF centre((left + right) / 2, (top + bottom) / 2);
    for (QPointF &p : at)
        p -= centre;
    return at;
}

} // namespace relmap
