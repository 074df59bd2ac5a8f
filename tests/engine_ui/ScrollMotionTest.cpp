/*
 * Drives the scroll physics without any widget, on a virtual clock of 60 frames a second. Input
 * comes in through BeginDrag, Drag and EndDrag, through Wheel or through SetOffset, and Step moves
 * time on, so spring-back and gliding happen only while a test steps. The cases cover the
 * behaviour at the ends for each movement type, inertia, wheel steps and content shorter than its
 * viewport.
 */
#include "engine/ScrollMotion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace relmap;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A 1000-unit tall viewport over 3000 units of content: the offset runs from 0 to 2000.
ScrollMotion makeMotion(ScrollMotion::Movement movement = ScrollMotion::Movement::Elastic,
                        bool inertia = true)
{
    ScrollMotion::Settings s;
    s.movement = movement;
    s.inertia = inertia;
    ScrollMotion m(s);
    m.SetExtents({600, 1000}, {600, 3000});
    return m;
}

// Drags by `perFrame` for `frames` frames on the virtual clock, then lets go.
void flick(ScrollMotion &m, QPointF perFrame, int frames)
{
    m.BeginDrag();
    for (int i = 0; i < frames; ++i) {
        // One drag and one step per frame give the motion a speed to measure: 10 units every 1/60
        // second is 600 units a second.
        m.Drag(perFrame);
        m.Step(kFrame);
    }
    m.EndDrag();
}

void run(ScrollMotion &m, double seconds)
{
    for (double t = 0; t < seconds; t += kFrame)
        m.Step(kFrame);
}

TEST(ScrollMotion, DragFollowsTheFingerInsideTheEnds)
{
    ScrollMotion m = makeMotion();
    m.BeginDrag();
    m.Drag({0, 120});
    m.Drag({50, 30}); // the horizontal axis is off
    EXPECT_EQ(m.offset(), QPointF(0, 150));
}

TEST(ScrollMotion, EachMovementTreatsPullingPastTheEndItsOwnWay)
{
    struct Case
    {
        ScrollMotion::Movement movement;
        // Read only where `stretched` is false; the elastic case checks a range instead.
        double during; // offset while pulled 400 units past the top
        bool stretched;
        double after; // one second after letting go
    };
    const std::vector<Case> cases = {
        {ScrollMotion::Movement::Clamped, 0, false, 0},
        {ScrollMotion::Movement::Unrestricted, -400, false, -400},
        {ScrollMotion::Movement::Elastic, 0, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.movement));
        // Inertia is off, so that after the release only a spring-back can move the content, and
        // the unrestricted case stays at -400.
        ScrollMotion m = makeMotion(c.movement, false);
        m.BeginDrag();
        m.Drag({0, -400});
        if (c.stretched) {
            // Rubber band: it gives, but less than the finger moved.
            EXPECT_LT(m.offset().y(), 0);
            EXPECT_GT(m.offset().y(), -400);
        } else {
            EXPECT_DOUBLE_EQ(m.offset().y(), c.during);
        }
        m.EndDrag();
        run(m, 1.0);
        EXPECT_NEAR(m.offset().y(), c.after, 1e-9);
    }
}

TEST(ScrollMotion, ElasticEdgeSpringsBackWithoutOvershootingAndDragResumesWhereItIs)
{
    ScrollMotion m = makeMotion();
    m.BeginDrag();
    m.Drag({0, 2600}); // 600 past the far end
    const double stretched = m.offset().y();
    ASSERT_GT(stretched, 2000);
    m.EndDrag();
    double last = stretched;
    for (int i = 0; i < 60; ++i) {
        m.Step(kFrame);
        // Each frame may only bring the content closer to the end, and never past it to below
        // 2000.
        EXPECT_LE(m.offset().y(), last);
        EXPECT_GE(m.offset().y(), 2000);
        last = m.offset().y();
    }
    // An exact comparison: the spring has to land on the end within the 60 frames, not just come
    // near it.
    EXPECT_EQ(m.offset().y(), 2000);

    // Grabbing content that is springing back does not make it jump.
    m.BeginDrag();
    m.Drag({0, 600});
    m.EndDrag();
    m.Step(kFrame);
    const double before = m.offset().y();
    ASSERT_GT(before, 2000);
    m.BeginDrag();
    // A tiny pull right after grabbing must leave the content where it was. If the rubber band
    // were applied again to the already stretched offset, the content would jump towards the end.
    m.Drag({0, 0.001});
    EXPECT_NEAR(m.offset().y(), before, 0.01);
}

TEST(ScrollMotion, InertiaGlidesOnAndSlowsToAStop)
{
    ScrollMotion m = makeMotion();
    flick(m, {0, 10}, 10); // 600 units a second
    const double released = m.offset().y();
    const double speed = m.velocity().y();
    EXPECT_NEAR(speed, 600, 150);
    m.Step(kFrame);
    EXPECT_GT(m.offset().y(), released);
    const double speedAfterOneFrame = m.velocity().y();
    run(m, 0.5);
    EXPECT_LT(m.velocity().y(), speedAfterOneFrame);
    // A purely exponential slowdown never reaches zero, so the exact zero below requires a cut-off
    // at low speed.
    run(m, 5.0);
    EXPECT_EQ(m.velocity().y(), 0);
    const double rest = m.offset().y();
    // The glide covers the integral of v0 * rate^t: v0 / -ln(rate).
    const double glide = speed / -std::log(0.135);
    EXPECT_NEAR(rest - released, glide, glide * 0.05);
    // Step returns false once nothing moves any more.
    EXPECT_FALSE(m.Step(kFrame));
}

TEST(ScrollMotion, WithoutInertiaTheContentStopsOnRelease)
{
    ScrollMotion m = makeMotion(ScrollMotion::Movement::Elastic, false);
    flick(m, {0, 10}, 10);
    const double released = m.offset().y();
    run(m, 1.0);
    EXPECT_EQ(m.offset().y(), released);
}

TEST(ScrollMotion, GlideIntoTheEndIsStoppedThere)
{
    for (auto movement : {ScrollMotion::Movement::Clamped, ScrollMotion::Movement::Elastic}) {
        SCOPED_TRACE(int(movement));
        ScrollMotion m = makeMotion(movement);
        m.SetOffset({0, 1900});
        // Three frames of 40 from 1900 would reach 2020, so the drag itself already meets the end,
        // and the glide after it must not carry the content further.
        flick(m, {0, 40}, 3);
        run(m, 5.0);
        EXPECT_NEAR(m.offset().y(), 2000, 1e-9);
        EXPECT_EQ(m.velocity(), QPointF());
    }
}

TEST(ScrollMotion, WheelStepsAndStopsAtTheEnds)
{
    ScrollMotion m = makeMotion();
    m.SetOffset({0, 300});
    m.Wheel({0, 1}); // away from the user: towards the top
    // One notch is 100 units, and a positive one lowers the offset. Five more would give -300,
    // which stops at 0: the wheel does not stretch even an elastic view.
    EXPECT_EQ(m.offset().y(), 200);
    m.Wheel({0, 5});
    EXPECT_EQ(m.offset().y(), 0);
    m.Wheel({0, -100});
    EXPECT_EQ(m.offset().y(), 2000);
}

TEST(ScrollMotion, ShortContentAndHorizontalScrolling)
{
    ScrollMotion::Settings s;
    s.horizontal = true;
    s.vertical = false;
    ScrollMotion m(s);
    m.SetExtents({500, 300}, {1500, 100});
    EXPECT_EQ(m.maxOffset(), QPointF(1000, 0));
    m.Wheel({0, -2}); // a plain wheel scrolls a horizontal-only view sideways
    EXPECT_EQ(m.offset(), QPointF(200, 0));
    m.SetOffset({5000, 40});
    // The x value is cut to the maximum, and the 40 on the disabled axis is dropped.
    EXPECT_EQ(m.offset(), QPointF(1000, 0));

    ScrollMotion shortList = makeMotion();
    shortList.SetExtents({600, 1000}, {600, 400});
    // Content 400 high in a 1000 viewport gives a maximum of 0, not -600. It can still be pulled,
    // but springs back to 0.
    EXPECT_EQ(shortList.maxOffset(), QPointF(0, 0));
    shortList.BeginDrag();
    shortList.Drag({0, 300});
    EXPECT_GT(shortList.offset().y(), 0);
    shortList.EndDrag();
    run(shortList, 1.0);
    EXPECT_EQ(shortList.offset().y(), 0);
}

} // namespace
