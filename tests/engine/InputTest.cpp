/*
 * Drives an InputState by hand, without an engine, and checks what a frame of the game would read
 * from it. Mouse, touch, pinch and scroll reports are made first, then BeginFrame turns them into
 * the state that the getters show until the next BeginFrame. Mouse buttons and touches are two
 * views of the same input, so the tests check both together.
 */
#include "engine/InputState.h"

#include <gtest/gtest.h>

#include <functional>

using namespace relmap;

namespace {

// Down and up hold for one frame each. Held is true from the down frame on and already false on
// the up frame, while the touch still counts on that up frame and goes on the next.
struct Expect
{
    bool down0, held0, up0;
    bool down1, held1, up1;
    int touches;
};

void check(const InputState &s, const Expect &e, const char *what)
{
    EXPECT_EQ(s.GetMouseButtonDown(0), e.down0) << what;
    EXPECT_EQ(s.GetMouseButton(0), e.held0) << what;
    EXPECT_EQ(s.GetMouseButtonUp(0), e.up0) << what;
    EXPECT_EQ(s.GetMouseButtonDown(1), e.down1) << what;
    EXPECT_EQ(s.GetMouseButton(1), e.held1) << what;
    EXPECT_EQ(s.GetMouseButtonUp(1), e.up1) << what;
    EXPECT_EQ(s.touchCount(), e.touches) << what;
}

TEST(InputState, ButtonsLastExactlyTheirFrames)
{
    InputState s;
    struct Frame
    {
        const char *what;
        std::function<void()> reports;
        Expect expect;
    };
    // The frames share one InputState, so each row depends on the buttons and fingers left by the
    // rows before it.
    const Frame frames[] = {
        {"idle", [] {}, {false, false, false, false, false, false, 0}},
        {"mouse down",
         [&] {
             s.MouseDown(0, {10, 10});
         },
         {true, true, false, false, false, false, 1}},
        {"held", [] {}, {false, true, false, false, false, false, 1}},
        {"right down while left held",
         [&] {
             s.MouseDown(1, {10, 10});
         },
         {false, true, false, true, true, false, 1}},
        {"both up",
         [&] {
             s.MouseUp(0, {10, 10});
             s.MouseUp(1, {10, 10});
         },
         {false, false, true, false, false, true, 1}},
        {"gone", [] {}, {false, false, false, false, false, false, 0}},
        {"tap within one frame is still seen going down",
         [&] {
             // Both reports fall before a single BeginFrame. The press shows on this frame and the
             // release is kept for the next, so code that polls once a frame misses neither.
             s.MouseDown(0, {5, 5});
             s.MouseUp(0, {5, 5});
         },
         {true, true, false, false, false, false, 1}},
        {"and comes up on the next", [] {}, {false, false, true, false, false, false, 1}},
        {"two fingers",
         [&] {
             // The ids 7 and 9 are not button numbers: the first finger down reads as button 0 and
             // the second as button 1.
             s.TouchDown(7, {0, 0});
             s.TouchDown(9, {100, 0});
         },
         {true, true, false, true, true, false, 2}},
        {"second finger lifts",
         [&] {
             s.TouchUp(9, {100, 0});
         },
         {false, true, false, false, false, true, 2}},
        {"second is gone", [] {}, {false, true, false, false, false, false, 1}},
    };
    for (const Frame &f : frames) {
        f.reports();
        // Must follow the reports, since it is what makes them visible to the getters in check.
        s.BeginFrame();
        check(s, f.expect, f.what);
    }
}

TEST(InputState, TouchPhasesPositionsAndPinch)
{
    InputState s;
    s.TouchDown(1, {100, 100});
    s.TouchDown(2, {200, 100});
    s.BeginFrame();
    // GetTouch takes an index, not a finger id: index 1 is the finger with id 2.
    EXPECT_EQ(s.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(s.pinchDelta(), 0.0);

    // Two moves within one frame merge into one delta, 300 - 200 = 100, rather than just the last
    // hop of 50.
    s.TouchMove(2, {250, 100});
    s.TouchMove(2, {300, 100});
    s.BeginFrame();
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(s.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(s.GetTouch(1).deltaPosition, QPointF(100, 0));
    EXPECT_DOUBLE_EQ(s.pinchDelta(), 1.0); // spread went from 100 to 200
    EXPECT_EQ(s.mousePosition(), QPointF(300, 100));

    // A frame without reports brings the pinch back to zero, even though both fingers are still
    // down.
    s.BeginFrame();
    EXPECT_EQ(s.pinchDelta(), 0.0);
    s.Pinch(0.1);
    s.Scroll({0, -2});
    s.BeginFrame();
    EXPECT_DOUBLE_EQ(s.pinchDelta(), 0.1);
    EXPECT_EQ(s.mouseScrollDelta(), QPointF(0, -2));
    s.BeginFrame();
    EXPECT_EQ(s.mouseScrollDelta(), QPointF());
}

TEST(InputState, MouseMovesCountAsTouchMovesOnlyWhileHeld)
{
    InputState s;
    s.MouseMove({1, 1});
    s.BeginFrame();
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_EQ(s.mousePosition(), QPointF(1, 1));
    s.MouseDown(0, {1, 1});
    s.MouseMove({4, 5});
    s.BeginFrame();
    // Stops the test here if there is no touch, as the lines below read touch 0.
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).fingerId, InputState::kMouseFingerId);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Began); // began this frame, even if it moved
    EXPECT_EQ(s.GetTouch(0).position, QPointF(4, 5));
}

} // namespace
