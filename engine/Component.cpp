/*
 * Ties a component to its object and hands its timed work to the engine. A thread-local pointer
 * names the object under construction, so the base constructor can store it before derived
 * constructors run. Delays become queue entries owned by the component, which the engine runs
 * after a frame's updates or cancels by owner.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <cassert>

namespace relmap {

namespace {
thread_local GameObject *t_constructing = nullptr;
}

// Keeping the previous owner lets constructors add components to other objects: each nested scope
// puts the outer owner back.
Component::ConstructionScope::ConstructionScope(GameObject *owner) : previous(t_constructing)
{
    t_constructing = owner;
}

Component::ConstructionScope::~ConstructionScope()
{
    t_constructing = previous;
}

Component::Component() : m_gameObject(t_constructing)
{
    assert(m_gameObject && "components are made with GameObject::AddComponent");
}

Component::~Component() = default;

Engine &Component::engine() const
{
    return m_gameObject->engine();
}

bool Component::isActiveAndEnabled() const
{
    return m_enabled && !m_destroyed && m_gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    OnEnabledChanged();
}

void Component::Destroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    engine().scheduleDestroy(this);
}

void Component::DelayMethod(int frames, std::function<void()> action)
{
    if (!action)
        return;
    if (frames <= 0) {
        action();
        return;
    }
    Engine &e = engine();
    // With frameCount 10 and frames 2, the action is due after the updates of frame 12.
    e.schedule({this, Engine::Delayed::Frames, e.clock().frameCount + frames, 0.0, std::move(action)});
}

void Component::WaitSeconds(double seconds, std::function<void()> action)
{
    if (!action)
        return;
    Engine &e = engine();
    // The frame number makes the engine wait for a later frame, even when seconds is 0.
    e.schedule(
        {this, Engine::Delayed::Scaled, e.clock().frameCount, e.clock().time + seconds, std::move(action)});
}

void Component::WaitSecondsRealtime(double seconds, std::function<void()> action)
{
    if (!action)
        return;
    Engine &e = engine();
    e.schedule({this, Engine::Delayed::Real, e.clock().frameCount, e.clock().unscaledTime + seconds,
                std::move(action)});
}

void Component::AtEndOfFrame(std::function<void()> action)
{
    if (!action)
        return;
    Engine &e = engine();
    const long long frame = e.inFrame() ? e.clock().frameCount : e.clock().frameCount + 1;
    e.schedule({this, Engine::Delayed::EndOfFrame, frame, 0.0, std::move(action)});
}

void Component::StopAllDelays()
{
    engine().cancelDelays(this);
}

} // namespace relmap
