#pragma once

#include "engine/Component.h"

#include <functional>

namespace relmap {

class CanvasGroup;
class GameObject;

// Fades an object's group alpha in or out over a duration of real time (menus fade the same while
// the game clock is paused) and reports the end once. Showing or hiding the object is up to the
// callback. A new fade on the same object drops the one under way, callback and all.
class PanelFade : public Component
{
public:
    static PanelFade *Begin(GameObject *target, bool isFadeOut, double duration,
                            std::function<void()> onFinished);

    bool isRunning() const { return bool(m_group) && m_running; }
    void Update() override;

private:
    void play(bool isFadeOut, double duration, std::function<void()> onFinished);
    void finish();

    CanvasGroup *m_group = nullptr;
    bool m_running = false;
    bool m_fadeOut = false;
    double m_duration = 0;
    double m_elapsed = 0;
    std::function<void()> m_onFinished;
};

} // namespace relmap
