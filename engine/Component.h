#pragma once

#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace relmap {

class Engine;
class GameObject;

// Behaviour attached to a GameObject. The engine calls Start once before the component's first
// Update, Update every frame while the component is enabled and its object active in the hierarchy,
// and OnDestroy at the end of the frame in which it or its object was destroyed. Components made
// during a frame start on the next one. gameObject() is already set inside the constructor.
class Component
{
public:
    Component();
    virtual ~Component();
    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;

    GameObject *gameObject() const { return m_gameObject; }
    Engine &engine() const;
    template <typename T> T *GetComponent() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return m_destroyed; }
    bool hasStarted() const { return m_started; }
    // Removes this component at the end of the frame (OnDestroy first).
    void Destroy();

    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

    // Lets `frames` frames pass, then runs action after that frame's updates; 0 runs it at once.
    // Pending actions are dropped when the component is destroyed, and they run whether or not the
    // object is active.
    void DelayMethod(int frames, std::function<void()> action);
    // Runs action once that much scaled game time (or real time) has passed.
    void WaitSeconds(double seconds, std::function<void()> action);
    void WaitSecondsRealtime(double seconds, std::function<void()> action);
    // Runs action at the end of the current frame, after every update and delayed action.
    void AtEndOfFrame(std::function<void()> action);
    void StopAllDelays();

    // For automation dumps: the text the object shows and the value a control holds.
    virtual std::optional<QString> dumpText() const { return std::nullopt; }
    virtual std::optional<QJsonValue> dumpValue() const { return std::nullopt; }
    // Whether the object's rect catches UI pointer hits (a panel that should block what lies behind).
    virtual bool IsRaycastTarget() const { return false; }

protected:
    // Called at once when the object's rect changes size or pivot, or is cleared.
    virtual void OnRectTransformDimensionsChange() {}
    // Called at once when SetEnabled changes the flag.
    virtual void OnEnabledChanged() {}

    // Used by GameObject::AddComponent so constructors can reach their object.
    struct ConstructionScope
    {
        explicit ConstructionScope(GameObject *owner);
        ~ConstructionScope();
        GameObject *previous;
    };

private:
    friend class Engine;
    friend class GameObject;
    GameObject *m_gameObject;
    bool m_enabled = true;
    bool m_started = false;
    bool m_destroyed = false;
    bool m_onDestroyCalled = false;
    bool m_frameCalls = true; // whether the class overrides Start, Update or LateUpdate
};

} // namespace relmap
