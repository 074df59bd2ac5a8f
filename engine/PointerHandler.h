#pragma once

#include <QPointF>

namespace relmap {

class GameObject;

struct PointerEventData
{
    QPointF position;             // screen pixels, y up
    QPointF delta;                // movement since the previous frame
    QPointF pressPosition;        // where the pointer went down
    QPointF scrollDelta;          // wheel notches (OnScroll)
    GameObject *target = nullptr; // the object hit
};

// UI pointer events for a component (inherit it next to Component). The engine sends them once per
// frame to the top-most object under pointer 0 whose rect catches the pointer, or to the nearest
// ancestor that handles them. A press that moves more than the drag threshold becomes a drag (sent to
// the nearest handler that wants drags) and gives no click; a release over the pressed object clicks.
class PointerHandler
{
public:
    virtual ~PointerHandler() = default;

    virtual void OnPointerDown(const PointerEventData &) {}
    virtual void OnPointerUp(const PointerEventData &) {}
    virtual void OnPointerClick(const PointerEventData &) {}
    virtual void OnBeginDrag(const PointerEventData &) {}
    virtual void OnDrag(const PointerEventData &) {}
    virtual void OnEndDrag(const PointerEventData &) {}
    virtual void OnScroll(const PointerEventData &) {}

    // Which events this handler takes; the others go on to its ancestors.
    virtual bool WantsPress() const { return true; }
    virtual bool WantsDrag() const { return false; }
    virtual bool WantsScroll() const { return false; }
};

} // namespace relmap
