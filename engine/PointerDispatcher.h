#pragma once

#include "engine/PointerHandler.h"

#include <QPointF>

#include <vector>

namespace relmap {

class Engine;
class GameObject;
class InputState;

// Turns pointer 0 and the wheel of each frame into PointerHandler calls.
class PointerDispatcher
{
public:
    static constexpr qreal kDragThreshold = 10.0; // screen pixels

    explicit PointerDispatcher(Engine &engine) : m_engine(engine) {}

    void Dispatch(const InputState &input);
    // Objects whose rect contains the screen point (y up), top-most first, as UI hit testing sees them.
    std::vector<GameObject *> RaycastAll(QPointF screen) const;
    // Forgets a press in progress (scene change), or one whose objects are about to be freed.
    void Reset();
    void ForgetDestroyed();

private:
    enum class Want { Press, Drag, Scroll };
    GameObject *handlerObject(GameObject *hit, Want want) const;
    PointerHandler *handlerOn(GameObject *object, Want want) const;
    GameObject *topTarget(QPointF screen) const;
    void send(GameObject *object, Want want, void (PointerHandler::*event)(const PointerEventData &),
              const PointerEventData &e) const;

    Engine &m_engine;
    GameObject *m_pressed = nullptr;
    GameObject *m_pressHit = nullptr;
    GameObject *m_dragging = nullptr;
    bool m_dragStarted = false;
    QPointF m_pressPosition;
    QPointF m_lastPosition;
};

} // namespace relmap
