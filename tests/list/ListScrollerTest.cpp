/*
 * Checks the arithmetic behind the scrolling list without an engine: ListScroller turns wheel
 * steps and drags into an offset, and ListRecycler turns an offset into the rows to keep. Time
 * passes only through Step(), at 60 frames a second, so each run gives the same numbers. A drag
 * test calls BeginDrag, then Drag and Step for each frame, then EndDrag, after which further steps
 * coast or spring back.
 */
#include "list/ListScroller.h"
#include "list/ListRecycler.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

constexpr qreal kFrame = 1.0 / 60.0;

// With the default sizes the offset runs from 0 to 10000 - 1000 = 9000.
ListScroller scroller(qreal content = 10000, qreal viewport = 1000)
{
    ListScroller s;
    s.SetExtent(content, viewport);
    return s;
}

void run(ListScroller &s, int frames)
{
    for (int i = 0; i < frames; ++i)
        s.Step(kFrame);
}

TEST(ListScrollerTest, WheelMovesByStepsWithinTheEnds)
{
    ListScroller s = scroller();
    // A negative amount moves towards the end of the list, a positive one back to the top.
    s.Scroll(-2);
    EXPECT_EQ(s.offset(), 2 * ListScroller::kWheelStep);
    s.Scroll(5);
    EXPECT_EQ(s.offset(), 0);
    s.Scroll(-1000);
    EXPECT_EQ(s.offset(), 9000);

    // Content shorter than the viewport leaves no room to scroll, so the offset stays at 0.
    ListScroller shortList = scroller(500, 1000);
    shortList.Scroll(-3);
    EXPECT_EQ(shortList.offset(), 0);
}

TEST(ListScrollerTest, ThrowCoastsSlowsAndStops)
{
    ListScroller s = scroller();
    s.BeginDrag();
    for (int i = 0; i < 10; ++i) {
        s.Drag(40); // 2400 units per second
        s.Step(kFrame);
    }
    s.EndDrag();
    // While dragging, the offset follows the finger exactly: 10 frames of 40 units.
    EXPECT_EQ(s.offset(), 400);
    EXPECT_GT(s.velocity(), 1500);
    run(s, 30);
    const qreal afterHalfSecond = s.offset();
    EXPECT_GT(afterHalfSecond, 800);
    run(s, 600);
    EXPECT_FALSE(s.isMoving());
    // Coasting distance of an exponential slow-down: v / -ln(rate), a little over 1000 here.
    EXPECT_GT(s.offset(), 1200);
    EXPECT_LT(s.offset(), 2000);
}

TEST(ListScrollerTest, FingerThatStopsBeforeLiftingDoesNotThrow)
{
    ListScroller s = scroller();
    s.BeginDrag();
    for (int i = 0; i < 10; ++i) {
        s.Drag(40);
        s.Step(kFrame);
    }
    run(s, 0);
    // Half a second of steps without a Drag() lets the measured speed die away, so lifting the
    // finger hardly moves the list.
    for (int i = 0; i < 30; ++i)
        s.Step(kFrame); // held still
    s.EndDrag();
    const qreal lifted = s.offset();
    run(s, 60);
    EXPECT_LT(s.offset() - lifted, 5);
}

TEST(ListScrollerTest, PullPastAnEndIsSoftAndSpringsBack)
{
    // A negative pull tests the top, a positive one the bottom.
    for (const qreal pull : {-300.0, 300.0}) {
        SCOPED_TRACE(pull);
        ListScroller s = scroller();
        if (pull > 0)
            s.JumpTo(s.maxOffset());
        const qreal end = s.offset();
        s.BeginDrag();
        s.Drag(pull / 3); // reaches the edge at once...
        for (int i = 0; i < 2; ++i)
            s.Drag(pull / 3); // ...then follows at half speed
        s.Step(kFrame);
        // For a pull of 300 the first 100 count in full, as the drag starts on the edge and not
        // past it; the next two count 50 each, 200 in all.
        EXPECT_NEAR(s.offset() - end, pull / 3 + pull / 3, 1e-9);
        s.EndDrag();
        EXPECT_TRUE(s.isMoving());
        run(s, 60);
        // Compared exactly: the spring must land on the end itself, not just near it.
        EXPECT_EQ(s.offset(), end);
        EXPECT_FALSE(s.isMoving());
    }
}

TEST(ListRecyclerTest, RowsInViewPlusMargin)
{
    struct Case
    {
        qreal offset, viewport, item;
        int count;
        RowRange expected;
    };
    // Two spare rows are added on each side, then cut to the list; the last index is excluded.
    // Offset 1100 shows 5.5 to 10.5 rows, so rows 5 to 10 are touched and the result is 3 to 13. A
    // viewport of no height gives no rows at all, not even spare ones.
    const Case cases[] = {
        {0, 1000, 200, 1000, {0, 7}},     // 5 in view, 2 below
        {1000, 1000, 200, 1000, {3, 12}}, // rows 5..9 in view
        {1100, 1000, 200, 1000, {3, 13}}, // half rows at both edges
        {199000, 1000, 200, 1000, {993, 1000}},
        {-150, 1000, 200, 1000, {0, 7}}, // pulled past the top
        {0, 1000, 200, 3, {0, 3}},
        {0, 1000, 200, 0, {0, 0}},
        {0, 0, 200, 10, {0, 0}},
    };
    for (const Case &c : cases) {
        const RowRange r = ListRecycler::VisibleRows(c.offset, c.viewport, c.item, c.count);
        EXPECT_EQ(r, c.expected) << c.offset << " -> " << r.first << ".." << r.last;
    }
}

} // namespace
