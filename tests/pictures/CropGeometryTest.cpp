/*
 * Checks the geometry behind cropping a picture: choosing a first selection, resizing and moving
 * it, cutting whole pixels, and zooming or panning the view. Selections are in picture units and
 * stay inside the picture and within a range of width-to-height ratios. A View maps between those
 * units and viewport positions, which are measured from the viewport's middle with y upwards.
 * Apart from the random drags, the tests compare against results worked out by hand.
 */
#include "pictures/CropGeometry.h"

#include <gtest/gtest.h>

#include <random>

namespace relmap {
namespace {

using namespace CropGeometry;

// A range with equal ends fixes the ratio, here to a square.
const AspectRange kSquare = AspectRange::Of(1, 1);
// The background dialog passes the ends as 1 and 0.5.
const AspectRange kBackground = AspectRange::Of(1, 0.5);

// Positions come from floating-point divisions, so they are compared with a small tolerance rather
// than exactly.
void expectRect(const QRectF &got, const QRectF &want)
{
    EXPECT_NEAR(got.left(), want.left(), 1e-9);
    EXPECT_NEAR(got.top(), want.top(), 1e-9);
    EXPECT_NEAR(got.width(), want.width(), 1e-9);
    EXPECT_NEAR(got.height(), want.height(), 1e-9);
}

TEST(CropGeometry, StartsWithTheLargestCentredSelectionInRange)
{
    struct Case
    {
        QSizeF picture;
        AspectRange range;
        QRectF selection;
    };
    // The selection fills the side that limits it and is centred along the other. For 1024 x 768 a
    // square is 768 wide with (1024 - 768) / 2 = 128 left over on each side; for 500 x 1500 the
    // height stops at 2 * 500 = 1000, which leaves 250 above and below.
    const Case cases[] = {
        {{1024, 768}, kSquare, {128, 0, 768, 768}},
        {{300, 100}, kSquare, {100, 0, 100, 100}},
        {{100, 300}, kSquare, {0, 100, 100, 100}},
        {{2000, 1000}, kBackground, {500, 0, 1000, 1000}},  // landscape: square at most
        {{500, 1500}, kBackground, {0, 250, 500, 1000}},    // very tall: twice as tall as wide
        {{600, 900}, kBackground, {0, 0, 600, 900}},        // already in range: all of it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        expectRect(Centred(c.picture, c.range), c.selection);
    }
}

TEST(CropGeometry, ResizesFromTheDraggedCornerWithinRangeAndPicture)
{
    struct Case
    {
        const char *name;
        QRectF selection;
        Part corner;
        QPointF to;
        QSizeF picture;
        AspectRange range;
        QRectF result;
    };
    const QRectF sel(100, 100, 200, 200);
    // The corner opposite the dragged one stays fixed. Pulling the bottom right to (500, 400)
    // spans 400 x 300 from (100, 100), and the square takes the longer, 400. A span of 50 x 700 is
    // too narrow for the background, so its width grows to 350. A corner dragged past the fixed
    // one at (300, 300) leaves the least side, 32, hence 268.
    const Case cases[] = {
        {"square grows to the longer pull", sel, Part::BottomRight, {500, 400}, {1000, 1000}, kSquare, {100, 100, 400, 400}},
        {"square stops at the picture", sel, Part::BottomRight, {2000, 2000}, {1000, 1000}, kSquare, {100, 100, 900, 900}},
        {"shrunk in ratio at the nearer edge", sel, Part::BottomRight, {900, 900}, {1000, 600}, kSquare, {100, 100, 500, 500}},
        {"top left pulled out", sel, Part::TopLeft, {50, 0}, {1000, 1000}, kSquare, {0, 0, 300, 300}},
        {"crossing the far corner leaves the least size", sel, Part::TopLeft, {350, 350}, {1000, 1000}, kSquare, {268, 268, 32, 32}},
        {"background pulled wide stays square", sel, Part::BottomRight, {500, 200}, {1000, 1000}, kBackground, {100, 100, 400, 400}},
        {"background pulled tall stops at twice as tall", sel, Part::BottomRight, {150, 800}, {1000, 1000}, kBackground, {100, 100, 350, 700}},
        {"background in range follows the pointer", sel, Part::TopRight, {400, 0}, {1000, 1000}, kBackground, {100, 0, 300, 300}},
        {"bottom left against the left edge", sel, Part::BottomLeft, {-100, 350}, {1000, 1000}, kSquare, {0, 100, 300, 300}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(Resized(c.selection, c.corner, c.to, c.picture, c.range, 32), c.result);
    }
    // Moving keeps the selection inside the picture.
    expectRect(Moved(sel, {-500, 50}, {1000, 1000}), {0, 150, 200, 200});
    // Size is kept and only the position is limited: the left edge stops at 1000 - 200 = 800 and
    // the top at 600 - 200 = 400.
    expectRect(Moved(sel, {900, 900}, {1000, 600}), {800, 400, 200, 200});
}

TEST(CropGeometry, CutsWholePixelsInsideThePictureAndInRange)
{
    struct Case
    {
        QRectF selection;
        QSize picture;
        AspectRange range;
        QRect cut;
    };
    // Rounding alone could break the range. 300.7 x 300.2 rounds to 301 x 300, which is wider than
    // tall, so the width drops to 300; 100 x 201 is more than twice as tall, so the height drops
    // to 200. A selection smaller than a pixel still gives 1 x 1, as an empty cut would leave no
    // picture.
    const Case cases[] = {
        {{10.4, 20.6, 99.6, 100.2}, {200, 200}, kSquare, {10, 21, 100, 100}},
        {{0, 0, 300.7, 300.2}, {400, 400}, kBackground, {0, 0, 300, 300}},     // never a pixel landscape
        {{0, 0, 100.4, 201.4}, {400, 400}, kBackground, {0, 0, 100, 200}},     // never past twice as tall
        {{350, -5, 100, 100}, {400, 400}, kSquare, {300, 0, 100, 100}},        // pushed back inside
        {{0, 0, 0.2, 0.2}, {400, 400}, kSquare, {0, 0, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.selection.left() << "," << c.selection.top());
        EXPECT_EQ(CutRect(c.selection, c.picture, c.range), c.cut);
    }
}

TEST(CropGeometry, RandomDragsNeverLeaveThePictureOrTheRange)
{
    // The seed is fixed, so a failure comes back with the same step number i.
    std::mt19937 random(20261224);
    // The points reach well outside the pictures on every side, as a pointer does when dragged
    // past the edge.
    std::uniform_real_distribution<double> coordinate(-300, 1500);
    const Part corners[] = {Part::TopLeft, Part::TopRight, Part::BottomLeft, Part::BottomRight};
    for (const AspectRange range : {kSquare, kBackground}) {
        // The 40 x 900 picture is barely wider than the least side of 32, so the least size, the
        // ratio and the edges all press on the selection at once.
        for (const QSize picture : {QSize(1024, 768), QSize(768, 1024), QSize(40, 900)}) {
            QRectF sel = Centred(QSizeF(picture), range);
            for (int i = 0; i < 400; ++i) {
                const QPointF to(coordinate(random), coordinate(random));
                // Each step starts from the last result, so small errors can build up over 400
                // drags. Every third step moves the selection and the others resize it, going
                // through all four corners.
                sel = i % 3 == 0 ? Moved(sel, to - sel.center(), QSizeF(picture))
                                 : Resized(sel, corners[i % 4], to, QSizeF(picture), range, 32);
                const QRect cut = CutRect(sel, picture, range);
                ASSERT_TRUE(QRect(QPoint(0, 0), picture).contains(cut)) << i;
                ASSERT_GE(cut.width(), 1);
                // No tolerance is needed here because the upper end is 1 in both ranges, and the
                // product is then exact.
                ASSERT_LE(cut.width(), cut.height() * range.max) << i;
                ASSERT_GE(cut.width(), cut.height() * range.min - 1e-9) << i;
            }
        }
    }
}

TEST(CropGeometry, ViewZoomsAboutThePointerAndKeepsThePictureInView)
{
    const QSizeF picture(2000, 1000), viewport(1000, 1000);
    const View fit = Fitted(picture, viewport);
    // The scale is viewport pixels per picture unit, and the tighter side decides: 1000 / 2000 =
    // 0.5 against 1000 / 1000 = 1.
    EXPECT_DOUBLE_EQ(fit.scale, 0.5);
    EXPECT_EQ(fit.centre, QPointF(1000, 500));

    // Twice as large about a point right of the centre: the picture point there stays there.
    const View zoomed = Zoomed(fit, 2, {250, 0}, picture, viewport, 8);
    EXPECT_DOUBLE_EQ(zoomed.scale, 1);
    // In the fitted view the point 250 pixels right of the middle shows picture x 1000 + 250 / 0.5
    // = 1500. At scale 1 the centre must move to 1250 to keep it there.
    EXPECT_NEAR(ToPicture(zoomed, {250, 0}).x(), ToPicture(fit, {250, 0}).x(), 1e-9);
    // Never smaller than the whole picture nor beyond the most zoom; a side shorter than the view
    // stays centred.
    EXPECT_DOUBLE_EQ(Zoomed(zoomed, 0.1, {0, 0}, picture, viewport, 8).scale, 0.5);
    EXPECT_EQ(Zoomed(zoomed, 0.1, {300, 300}, picture, viewport, 8).centre, QPointF(1000, 500));
    // The limit of 8 counts from the fitted scale, not from 1: 0.5 * 8 = 4.
    EXPECT_DOUBLE_EQ(Zoomed(fit, 100, {0, 0}, picture, viewport, 8).scale, 4);
    // Panning stops where the picture's edge meets the viewport's.
    const View panned = Panned(zoomed, {5000, 0}, picture, viewport);
    // At scale 1 the viewport shows 500 units either side of its centre, so the centre can't go
    // left of 500. Vertically the picture just fits, which leaves the centre at 500.
    EXPECT_EQ(panned.centre, QPointF(500, 500));
    // The picture's top left corner lands at y +500 because viewport y grows upwards while picture
    // y grows downwards.
    EXPECT_EQ(ToViewport(panned, {0, 0}), QPointF(-500, 500));
}

TEST(CropGeometry, GrabsCornersFirstThenTheInside)
{
    const View view = Fitted({1000, 1000}, {500, 500}); // half a unit a pixel, centre (500, 500)
    const QRectF sel(200, 200, 400, 400);               // viewport x -150 .. 50, y 150 .. -50
    struct Case
    {
        QPointF at;
        Part part;
    };
    // The reach of 30 pixels counts on both sides of a corner: (-140, -40) lies inside the
    // selection, 10 pixels from its bottom left, and still takes the corner. The point (-200, 0)
    // is 50 pixels left of the edge and takes nothing.
    const Case cases[] = {
        {{-150, 150}, Part::TopLeft},  {{50, 150}, Part::TopRight},      {{-140, -40}, Part::BottomLeft},
        {{45, -45}, Part::BottomRight}, {{-50, 50}, Part::Inside},        {{200, 200}, Part::Outside},
        {{-200, 0}, Part::Outside},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(HitPart(view, sel, c.at, 30), c.part);
    }
    // With y upwards, the rectangle's top() is its smallest y, -50, which is the lower edge on
    // screen.
    expectRect(SelectionInViewport(view, sel), {-150, -50, 200, 200});
}

} // namespace
} // namespace relmap
