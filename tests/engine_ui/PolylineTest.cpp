/*
 * Checks how polylines are cut into dashes and measured. A table pairs points and a dash pattern
 * with the expected pieces, including patterns that must fall back to a solid line; a second test
 * covers segment distances and total length.
 */
#include "engine/PolylineGeometry.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

struct DashCase
{
    const char *name;
    QPolygonF points;
    // Lengths in turn on and off, repeated along the whole line and carried on across corners. {2,
    // 1, 4, 1} over 12 units draws 0-2, 3-7, 8-10 and 11-12, the last piece cut short by the end
    // of the line.
    std::vector<qreal> pattern;
    std::vector<QPolygonF> pieces;
};

TEST(PolylineGeometry, DashesFollowThePatternAcrossCorners)
{
    const std::vector<DashCase> cases = {
        {"straight",
         {{0, 0}, {50, 0}},
         {10, 10},
         {{{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}, {{40, 0}, {50, 0}}}},
        // 0-10 on, 10-14 off, 14-24 on over the corner at 15, 24-28 off, 28-30 on.
        {"corner",
         {{0, 0}, {15, 0}, {15, 15}},
         {10, 4},
         {{{0, 0}, {10, 0}}, {{14, 0}, {15, 0}, {15, 9}}, {{15, 13}, {15, 15}}}},
        {"three-part pattern",
         {{0, 0}, {0, 12}},
         {2, 1, 4, 1},
         {{{0, 0}, {0, 2}}, {{0, 3}, {0, 7}}, {{0, 8}, {0, 10}}, {{0, 11}, {0, 12}}}},
        {"repeated points are skipped",
         {{0, 0}, {0, 0}, {10, 0}, {10, 0}},
         {6, 2},
         {{{0, 0}, {6, 0}}, {{8, 0}, {10, 0}}}},
        {"no gap: solid", {{0, 0}, {5, 0}, {5, 5}}, {3, 0}, {{{0, 0}, {5, 0}, {5, 5}}}},
        {"empty pattern: solid", {{0, 0}, {5, 0}}, {}, {{{0, 0}, {5, 0}}}},
        {"negative length: solid", {{0, 0}, {5, 0}}, {2, -1}, {{{0, 0}, {5, 0}}}},
        {"one point: nothing", {{3, 3}}, {1, 1}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = PolylineGeometry::Dashes(c.points, c.pattern);
        // The counts are asserted, not just expected, because the loops below index both lists
        // together.
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_EQ(pieces[i].size(), c.pieces[i].size()) << "piece " << i;
            for (qsizetype k = 0; k < pieces[i].size(); ++k) {
                EXPECT_NEAR(pieces[i][k].x(), c.pieces[i][k].x(), 1e-9) << "piece " << i << " point " << k;
                EXPECT_NEAR(pieces[i][k].y(), c.pieces[i][k].y(), 1e-9) << "piece " << i << " point " << k;
            }
        }
    }
}

TEST(PolylineGeometry, SegmentsCarryTheirDistanceFromTheStart)
{
    // The repeated point adds no segment. The first is 5 long (3-4-5 triangle), so the second
    // starts at distance 5, and its 6 units make the total 11.
    const auto segments = PolylineGeometry::Segments({{0, 0}, {3, 4}, {3, 4}, {3, 10}});
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].startDistance, 0);
    EXPECT_EQ(segments[1].startDistance, 5);
    EXPECT_EQ(PolylineGeometry::Length({{0, 0}, {3, 4}, {3, 10}}), 11);
}

} // namespace
