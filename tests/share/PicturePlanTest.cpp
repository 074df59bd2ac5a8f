#include "share/PicturePlan.h"

#include <gtest/gtest.h>

namespace relmap {
namespace {

// The capture's sizes on a 1080 x 1920 screen.
TEST(PicturePlanTest, TilesScaleAndCut)
{
    struct Case
    {
        QSizeF canvas;
        float times;
        int xCount, yCount;
        QSize joined, cut;
    };
    const Case cases[] = {
        {{2400, 3000}, 1.0f, 3, 2, {3240, 3840}, {2400, 3000}},
        // 4032 / 6000 in single precision; the width is scaled by the same factor and rounded up.
        {{2400, 6000}, 0.672f, 3, 4, {2178, 5164}, {1613, 4032}},
        // Smaller than the screen: one tile, cut down to the canvas.
        {{400, 300}, 1.0f, 1, 1, {1080, 1920}, {400, 300}},
        {{2560, 4032}, 1.0f, 3, 3, {3240, 5760}, {2560, 4032}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.canvas.height());
        const float times = PicturePlan::Times(float(c.canvas.height()));
        EXPECT_FLOAT_EQ(times, c.times);
        const auto tiles = PicturePlan::TileGrid({1080, 1920}, c.canvas, times);
        EXPECT_EQ(tiles.xCount, c.xCount);
        EXPECT_EQ(tiles.yCount, c.yCount);
        EXPECT_EQ(tiles.joined, c.joined);
        EXPECT_EQ(PicturePlan::CutSize(c.canvas, times), c.cut);
        EXPECT_LE(PicturePlan::CutSize(c.canvas, times).height(), 4032);
    }
}

// Boxes are in the cut picture, counted from its lower left corner.
TEST(PicturePlanTest, TrimToTheNodesPlusMargin)
{
    struct Case
    {
        const char *what;
        QSizeF canvas;
        std::vector<QRectF> nodes;
        std::optional<QRect> box;
    };
    const Case cases[] = {
        {"nodes within 100 pixels of the centre",
         {2400, 3000},
         {{-100, -100, 120, 80}, {0, 20, 100, 80}},
         QRect(1060, 1360, 280, 280)},
        {"a node at the left edge is trimmed there",
         {2400, 3000},
         {{-1190, 0, 100, 50}},
         QRect(0, 1460, 150, 130)},
        {"a node past the top right corner",
         {2400, 3000},
         {{1150, 1450, 200, 200}},
         QRect(2310, 2910, 90, 90)},
        // Whole parts truncate toward zero on both sides of the centre.
        {"fractions", {2400, 3000}, {{-10.7, -10.7, 21.4, 21.4}}, QRect(1150, 1450, 100, 100)},
        {"no nodes: nothing to trim to", {2400, 3000}, {}, std::nullopt},
        {"every node off the canvas", {2400, 3000}, {{5000, 0, 100, 100}}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PicturePlan::TrimBox(c.canvas, 1.0f, c.nodes), c.box);
    }
    // Scaled: the margin and the nodes scale together, the box stays inside the scaled canvas.
    const auto scaled = PicturePlan::TrimBox({2400, 6000}, 0.672f, {{-100, -100, 200, 200}});
    ASSERT_TRUE(scaled);
    EXPECT_EQ(*scaled, QRect(806 - 94, 2016 - 94, 188, 188));
}

TEST(PicturePlanTest, CanvasesPastTheLimitsArePicturedSmaller)
{
    const struct
    {
        QSizeF canvas;
        float times;
    } cases[] = {
        {{1080, 1920}, 1},                     // fits as it is
        {{10800, 19200}, 4032.0f / 19200},     // 4032 high
        {{20000, 2000}, 16384.0f / 20000},     // too wide
        {{16000, 4032}, 1},                    // at the width limit
        {{15000, 60000}, 4032.0f / 60000},     // tall: the height decides
    };
    for (const auto &c : cases) {
        const float times = PicturePlan::FittingTimes(c.canvas);
        EXPECT_NEAR(times, c.times, c.times * 0.002) << c.canvas.width() << "x" << c.canvas.height();
        EXPECT_TRUE(PicturePlan::Refusal(PicturePlan::CutSize(c.canvas, times)).isEmpty());
    }
}

TEST(PicturePlanTest, RefusesPicturesTooLargeToMake)
{
    EXPECT_TRUE(PicturePlan::Refusal({16384, 4032}).isEmpty());
    EXPECT_FALSE(PicturePlan::Refusal({16385, 100}).isEmpty());
    EXPECT_FALSE(PicturePlan::Refusal({0, 4032}).isEmpty());
}

} // namespace
} // namespace relmap
