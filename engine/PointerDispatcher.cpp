/*
 * Each frame, Dispatch compares the input with the press it remembers and calls handlers in a
 * fixed order: down, begin drag, drag, up, then end drag or click, and last scroll. A hit test
 * picks the top-most object, and handlerObject climbs from there to the nearest ancestor that
 * wants the event. The press state holds plain object pointers, so ForgetDestroyed has to run
 * before destroyed objects are freed.
 */
#include "engine/PointerDispatcher.h"

#include "engine/CanvasGroup.h"
#include "engine/DrawOrder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"

#include <QLineF>

#include <algorithm>

namespace relmap {

namespace {
// One live, enabled component is enough, either a raycast target or a pointer handler.
bool catchesPointer(const GameObject *o)
{
    for (const auto &c : o->components())
        if (!c->isDestroyed() && c->enabled() &&
            (c->IsRaycastTarget() || dynamic_cast<PointerHandler *>(c.get())))
            return true;
    return false;
}
} // namespace

std::vector<GameObject *> PointerDispatcher::RaycastAll(QPointF screen) const
{
    std::vector<GameObject *> hits;
    for (GameObject *o : m_engine.hitCandidates(screen))
        if (o->hasRect() && catchesPointer(o) && CanvasGroup::BlocksRaycasts(o) &&
            DrawOrder::ContainsScreenPoint(o, screen))
            hits.push_back(o);
    DrawOrder::SortTopMostFirst(m_engine.scene(), hits);
    return hits;
}

GameObject *PointerDispatcher::topTarget(QPointF screen) const
{
    const auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

PointerHandler *PointerDispatcher::handlerOn(GameObject *object, Want want) const
{
    for (const auto &c : object->components()) {
        auto *h = dynamic_cast<PointerHandler *>(c.get());
        if (!h || c->isDestroyed() || !c->enabled())
            continue;
        if ((want == Want::Press && h->WantsPress()) || (want == Want::Drag && h->WantsDrag()) ||
            (want == Want::Scroll && h->WantsScroll()))
            return h;
    }
    return nullptr;
}

// The climb ends at the first object with a matching handler. If that one is not interactable the
// result is null, and handlers further up are not tried.
GameObject *PointerDispatcher::handlerObject(GameObject *hit, Want want) const
{
    for (GameObject *o = hit; o; o = o->parent())
        if (handlerOn(o, want))
            // A group that is not interactable still catches the pointer but nothing reacts.
            return CanvasGroup::IsInteractable(o) ? o : nullptr;
    return nullptr;
}

void PointerDispatcher::send(GameObject *object, Want want,
                             void (PointerHandler::*event)(const PointerEventData &),
                             const PointerEventData &e) const
{
    // Checked at each send, since an earlier handler in the same frame may have destroyed or
    // deactivated the object. Null is allowed and sends nothing.
    if (!object || object->isDestroyed() || !object->activeInHierarchy())
        return;
    if (PointerHandler *h = handlerOn(object, want))
        (h->*event)(e);
}

void PointerDispatcher::ForgetDestroyed()
{
    for (GameObject *o : {m_pressed, m_pressHit, m_dragging})
        if (o && o->isDestroyed()) {
            // One destroyed object drops the whole press; with m_pressHit null, a button still
            // held does nothing until the next press.
            Reset();
            return;
        }
}

void PointerDispatcher::Reset()
{
    m_pressed = m_pressHit = m_dragging = nullptr;
    m_dragStarted = false;
}

void PointerDispatcher::Dispatch(const InputState &input)
{
    // Handlers may destroy objects: those stay in memory until the end of the frame, when the engine
    // calls ForgetDestroyed.
    const QPointF at = input.mousePosition();
    PointerEventData e;
    e.position = at;
    e.delta = at - m_lastPosition;
    m_lastPosition = at;

    if (input.GetMouseButtonDown(0)) {
        Reset();
        m_pressHit = topTarget(at);
        m_pressPosition = at;
        m_pressed = m_pressHit ? handlerObject(m_pressHit, Want::Press) : nullptr;
        e.pressPosition = at;
        e.target = m_pressHit;
        send(m_pressed, Want::Press, &PointerHandler::OnPointerDown, e);
    }
    e.pressPosition = m_pressPosition;
    e.target = m_pressHit;

    const bool held = input.GetMouseButton(0) && !input.GetMouseButtonUp(0);
    // The release frame is included, so a flick that moves and lifts within one frame still gets
    // its begin and drag before the end.
    if ((held || input.GetMouseButtonUp(0)) && m_pressHit) {
        // The distance must exceed the threshold: a move of (6, 8) is exactly 10 pixels and stays
        // a press. m_dragStarted is set even if nobody wants the drag, which also rules out a
        // click.
        if (!m_dragStarted && QLineF(at, m_pressPosition).length() > kDragThreshold) {
            m_dragStarted = true;
            m_dragging = handlerObject(m_pressHit, Want::Drag);
            send(m_dragging, Want::Drag, &PointerHandler::OnBeginDrag, e);
        }
        if (m_dragStarted && e.delta != QPointF())
            send(m_dragging, Want::Drag, &PointerHandler::OnDrag, e);
    }

    if (input.GetMouseButtonUp(0)) {
        send(m_pressed, Want::Press, &PointerHandler::OnPointerUp, e);
        if (m_dragStarted) {
            send(m_dragging, Want::Drag, &PointerHandler::OnEndDrag, e);
        } else if (m_pressed) {
            GameObject *releaseHit = topTarget(at);
            // Handlers are compared, not hit objects, so pressing on one child and releasing on
            // another child of the same handler still clicks.
            if (releaseHit && handlerObject(releaseHit, Want::Press) == m_pressed)
                send(m_pressed, Want::Press, &PointerHandler::OnPointerClick, e);
        }
        Reset();
    }

    // Scrolling goes to whatever is under the pointer now, independent of any press.
    if (input.mouseScrollDelta() != QPointF()) {
        PointerEventData s;
        s.position = at;
        s.scrollDelta = input.mouseScrollDelta();
        s.target = topTarget(at);
        if (s.target)
            send(handlerObject(s.target, Want::Scroll), Want::Scroll, &PointerHandler::OnScroll, s);
    }
}

} // namespace relmap
