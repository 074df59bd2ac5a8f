#include "editor/lines/BoxGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>

using relmap::LineControler::BoxGrid;

namespace {

using Key = std::tuple<double, double, double, double>;

std::vector<Key> Sorted(const std::vector<QRectF> &boxes)
{
    std::vector<Key> out;
    for (const QRectF &b : boxes)
        out.emplace_back(b.x(), b.y(), b.width(), b.height());
    std::sort(out.begin(), out.end());
    return out;
}

// What the grid must give: every box that reaches the area, found by looking at all of them.
std::vector<Key> Reaching(const std::vector<QRectF> &boxes, const QRectF &area)
{
    std::vector<QRectF> out;
    for (const QRectF &b : boxes)
        if (b.left() <= area.right() && b.right() >= area.left() && b.top() <= area.bottom() &&
            b.bottom() >= area.top())
            out.push_back(b);
    return Sorted(out);
}

TEST(BoxGrid, FindsWhatAScanOfEveryBoxFindsAlsoAfterBoxesMove)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-3000, 3000), size(0, 400);
    std::vector<QRectF> boxes;
    for (int i = 0; i < 400; ++i)
        boxes.emplace_back(at(random), at(random), size(random), size(random));
    // Boxes on cell edges, one far larger than a cell, one far away, one not finite.
    boxes.emplace_back(0, 0, BoxGrid::kCell, BoxGrid::kCell);
    boxes.emplace_back(-BoxGrid::kCell, -BoxGrid::kCell, 0, 0);
    boxes.emplace_back(-20000, -20000, 40000, 40000);
    boxes.emplace_back(1e12, 1e12, 10, 10);
    boxes.emplace_back(std::numeric_limits<double>::quiet_NaN(), 0, 10, 10);
    BoxGrid grid(boxes);

    std::vector<QRectF> near;
    auto check = [&](const QRectF &area) {
        grid.Near(area, near);
        EXPECT_EQ(Sorted(near), Reaching(grid.boxes(), area))
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
    };
    for (int round = 0; round < 3; ++round) {
        for (int q = 0; q < 200; ++q)
            check(QRectF(at(random), at(random), size(random) * (q % 10 == 0 ? 20 : 1), size(random)));
        check(QRectF(0, 0, 0, 0));
        check(QRectF(BoxGrid::kCell, BoxGrid::kCell, 0, 0));
        check(QRectF(-1e13, -1e13, 2e13, 2e13));
        // Move a third of the boxes, some onto others' cells, some far off.
        for (size_t i = 0; i < grid.boxes().size(); i += 3)
            grid.Update(i, QRectF(at(random), at(random), size(random), size(random)));
        grid.Update(1, QRectF(5e11, 0, 1, 1));
    }
}

} // namespace
