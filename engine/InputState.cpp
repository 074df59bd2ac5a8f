/*
 * Pointer, wheel, pinch and key reports are queued as they arrive and become frame state only in
 * BeginFrame, so queries give steady answers between two calls. BeginFrame first ages the touches
 * of the previous frame, then applies the queue in order, and last derives a pinch from the first
 * two touches. Touches go through touchBegin, touchMove and touchEnd, while the right button lives
 * in flags of its own. The static Input calls forward to the current engine's state.
 */
#include "engine/InputState.h"

#include "engine/Engine.h"

#include <QLineF>

#include <algorithm>

namespace relmap {

// The id encodes the button below the finger ids: button 0 gives -1, button 1 gives -2, button 2
// gives -3.
void InputState::MouseDown(int button, QPointF p)
{
    m_reports.push_back({Report::Down, kMouseFingerId - button, p});
}
void InputState::MouseMove(QPointF p)
{
    m_reports.push_back({Report::Move, kMouseFingerId, p});
}
void InputState::MouseUp(int button, QPointF p)
{
    m_reports.push_back({Report::Up, kMouseFingerId - button, p});
}
// Clamping to 0 keeps a negative finger id from being taken for a mouse button in apply.
void InputState::TouchDown(int id, QPointF p)
{
    m_reports.push_back({Report::Down, std::max(0, id), p});
}
void InputState::TouchMove(int id, QPointF p)
{
    m_reports.push_back({Report::Move, std::max(0, id), p});
}
void InputState::TouchUp(int id, QPointF p)
{
    m_reports.push_back({Report::Up, std::max(0, id), p});
}
void InputState::Scroll(QPointF notches)
{
    m_reports.push_back({Report::ScrollWheel, 0, notches});
}
void InputState::Pinch(qreal delta)
{
    m_reports.push_back({Report::PinchSpread, 0, {}, delta});
}
void InputState::KeyPress(QKeyCombination key)
{
    m_reports.push_back({Report::Key, 0, {}, 0, key});
}

bool InputState::GetKeyDown(QKeyCombination key) const
{
    return std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end();
}

// The pointer leads into m_touches, so adding or erasing a touch invalidates it.
Touch *InputState::touch(int id)
{
    const auto it =
        std::find_if(m_touches.begin(), m_touches.end(), [id](const Touch &t) { return t.fingerId == id; });
    return it == m_touches.end() ? nullptr : &*it;
}

void InputState::BeginFrame()
{
    // Ended touches are dropped here, not when they end, so that every query of the frame still
    // sees them.
    std::erase_if(m_touches, [](const Touch &t) { return t.phase == TouchPhase::Ended; });
    for (Touch &t : m_touches) {
        // A touch that began and lifted within the previous frame gets its delayed end now; the
        // others count as still until a report moves them.
        t.phase = t.endPending ? TouchPhase::Ended : TouchPhase::Stationary;
        t.endPending = false;
        t.deltaPosition = {};
    }
    // Spread of two fingers that were down before this frame, for the pinch delta.
    const bool twoBefore = m_touches.size() >= 2;
    const qreal spreadBefore = twoBefore ? QLineF(m_touches[0].position, m_touches[1].position).length() : 0;
    const int first = twoBefore ? m_touches[0].fingerId : 0, second = twoBefore ? m_touches[1].fingerId : 0;

    m_rightDown = m_rightUp = false;
    m_scroll = {};
    m_pinch = 0;
    m_keys.clear();
    // The queue is emptied before anything is applied, and the clear() matters because a
    // moved-from vector has no guaranteed content.
    const std::vector<Report> reports = std::move(m_reports);
    m_reports.clear();
    for (const Report &r : reports)
        apply(r);

    // The delta counts only if the same two fingers still lead the list and neither has ended;
    // otherwise a change of finger would look like a jump in spread. A spread going from 100 to
    // 110 pixels adds 110 / 100 - 1 = 0.1 to any reported pinch.
    if (twoBefore && spreadBefore > 0 && m_touches.size() >= 2 && m_touches[0].fingerId == first &&
        m_touches[1].fingerId == second && m_touches[1].phase != TouchPhase::Ended &&
        m_touches[0].phase != TouchPhase::Ended)
        m_pinch += QLineF(m_touches[0].position, m_touches[1].position).length() / spreadBefore - 1.0;
}

void InputState::apply(const Report &r)
{
    switch (r.kind) {
    case Report::ScrollWheel:
        m_scroll += r.position;
        return;
    case Report::PinchSpread:
        m_pinch += r.amount;
        return;
    case Report::Key:
        m_keys.push_back(r.key);
        return;
    default:
        break;
    }
    // Every pointer report moves the position, even one from a button that is ignored below.
    m_position = r.position;
    if (r.id == kMouseFingerId - 1) { // right button
        if (r.kind == Report::Down) {
            // Down and up can both be set in one frame: a quick right click leaves m_rightDown and
            // m_rightUp true and m_rightHeld false.
            m_rightHeld = m_rightDown = true;
        } else if (r.kind == Report::Up && m_rightHeld) {
            m_rightHeld = false;
            m_rightUp = true;
        }
        return;
    }
    if (r.kind == Report::Move && r.id == kMouseFingerId) {
        touchMove(kMouseFingerId, r.position); // only moves the mouse touch while the button is held
        return;
    }
    if (r.id < kMouseFingerId - 1)
        return; // other mouse buttons
    if (r.kind == Report::Down)
        touchBegin(r.id, r.position);
    else if (r.kind == Report::Move)
        touchMove(r.id, r.position);
    else
        touchEnd(r.id, r.position);
}

void InputState::touchBegin(int id, QPointF p)
{
    // A second down for a finger that is still live counts as a move, so the touch keeps its place
    // and does not begin again.
    if (Touch *t = touch(id); t && t->phase != TouchPhase::Ended && !t->endPending) {
        touchMove(id, p);
        return;
    }
    // An ended or ending touch with this id makes way for the new one, which keeps ids unique in
    // the list.
    std::erase_if(m_touches, [id](const Touch &t) { return t.fingerId == id; });
    m_touches.push_back({id, p, {}, TouchPhase::Began});
}

void InputState::touchMove(int id, QPointF p)
{
    Touch *t = touch(id);
    if (!t || t->phase == TouchPhase::Ended || t->endPending)
        return;
    // Deltas add up over the frame's reports: moves from x = 0 to 3 and then 5 give 5. A touch
    // that began this frame stays Began, or GetMouseButtonDown would miss it.
    t->deltaPosition += p - t->position;
    t->position = p;
    if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
}

void InputState::touchEnd(int id, QPointF p)
{
    Touch *t = touch(id);
    if (!t || t->phase == TouchPhase::Ended || t->endPending)
        return;
    // The last position must be taken before the touch is marked, since touchMove ignores ended
    // and ending touches.
    touchMove(id, p);
    // A tap shorter than a frame still shows its Began frame; it ends on the next one.
    if (t->phase == TouchPhase::Began)
        t->endPending = true;
    else
        t->phase = TouchPhase::Ended;
}

// The index is a place in the touch list, not a finger id. When an ended touch is removed, those
// behind it move down one place.
bool InputState::GetMouseButton(int button) const
{
    if (button == 1 && m_rightHeld)
        return true;
    return button >= 0 && button < int(m_touches.size()) &&
           m_touches[size_t(button)].phase != TouchPhase::Ended;
}

bool InputState::GetMouseButtonDown(int button) const
{
    if (button == 1 && m_rightDown)
        return true;
    return button >= 0 && button < int(m_touches.size()) &&
           m_touches[size_t(button)].phase == TouchPhase::Began;
}

bool InputState::GetMouseButtonUp(int button) const
{
    if (button == 1 && m_rightUp)
        return true;
    return button >= 0 && button < int(m_touches.size()) &&
           m_touches[size_t(button)].phase == TouchPhase::Ended;
}

// An index out of range yields a default Touch, whose phase is Began, so compare with touchCount()
// first.
Touch InputState::GetTouch(int index) const
{
    return index >= 0 && index < int(m_touches.size()) ? m_touches[size_t(index)] : Touch{};
}

// These calls dereference the current engine directly, so one must exist.
bool Input::GetMouseButton(int button)
{
    return Engine::current()->input().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button)
{
    return Engine::current()->input().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button)
{
    return Engine::current()->input().GetMouseButtonUp(button);
}
QPointF Input::mousePosition()
{
    return Engine::current()->input().mousePosition();
}
int Input::touchCount()
{
    return Engine::current()->input().touchCount();
}
Touch Input::GetTouch(int index)
{
    return Engine::current()->input().GetTouch(index);
}
QPointF Input::mouseScrollDelta()
{
    return Engine::current()->input().mouseScrollDelta();
}
qreal Input::pinchDelta()
{
    return Engine::current()->input().pinchDelta();
}
bool Input::GetKeyDown(QKeyCombination key)
{
    return Engine::current()->input().GetKeyDown(key);
}

} // namespace relmap
