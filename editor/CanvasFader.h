#pragma once

#include "engine/Component.h"

#include <functional>

namespace relmap {

class CanvasGroup;
class GameObject;

// Fades a panel's group alpha in or out over a duration and reports the end once. Showing or hiding
// the panel itself is up to the callback.
class CanvasFader : public Component
{
public:
    enum class FadeState { None = 0, FadeIn = 1, FadeOut = 2 };

    // The fader on target (added when there is none), started.
    static CanvasFader *Begin(GameObject *target, bool isFadeOut, float duration, bool ignoreTimeScale = true,
                              std::function<void()> onFinished = {});

    // Starts from full (fade-out) or zero (fade-in) alpha; a fade under way is dropped with its callback.
    void Play(bool isFadeOut, float duration, bool ignoreTimeScale = true,
              std::function<void()> onFinished = {});

    FadeState fadeState() const { return _fadeState; }
    void Update() override;

private:
    CanvasGroup *_canvasGroup = nullptr;
    FadeState _fadeState = FadeState::None;
    float _duration = 0.0f;
    bool _ignoreTimeScale = true;
    std::function<void()> _onFinished;
};

} // namespace relmap
