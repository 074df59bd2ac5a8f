#pragma once

#include <QtGlobal>

namespace relmap {

// Vertical scrolling of a list: the offset is how far the content is scrolled up (0 at the top,
// maxOffset() at the bottom). A drag moves it with the finger, softened past either end; on release
// it keeps the finger's speed and slows down; past an end it springs back. The wheel moves it by
// whole steps. Plain arithmetic over the frame times it is given, so it runs on any clock.
class ListScroller
{
public:
    static constexpr qreal kDecelerationRate = 0.135; // speed left after one second of coasting
    static constexpr qreal kSpringTime = 0.1;         // seconds for an overshoot to shrink by 1/e
    static constexpr qreal kWheelStep = 120.0;        // units per wheel notch
    static constexpr qreal kStopSpeed = 1.0;          // units per second

    void SetExtent(qreal contentHeight, qreal viewportHeight);
    qreal offset() const { return m_offset; }
    qreal maxOffset() const { return m_max; }
    qreal velocity() const { return m_velocity; }
    bool isDragging() const { return m_dragging; }
    // Still coasting or springing back.
    bool isMoving() const;

    void JumpTo(qreal offset);
    void BeginDrag();
    // dy: finger movement upwards in content units since the last call.
    void Drag(qreal dy);
    void EndDrag();
    // notches > 0: away from the user, towards the top of the list.
    void Scroll(qreal notches);

    // Advances one frame of dt seconds; returns whether the offset changed.
    bool Step(qreal dt);

private:
    qreal overshoot() const;

    qreal m_offset = 0;
    qreal m_max = 0;
    qreal m_velocity = 0;
    qreal m_pendingDrag = 0;
    bool m_dragging = false;
};

} // namespace relmap
