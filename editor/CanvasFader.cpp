#include "editor/CanvasFader.h"

#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace relmap {

namespace {
// Steps such as 0.02 / 0.2 add up to a hair under 1; that counts as arrived.
constexpr double kArrived = 1e-6;
} // namespace

CanvasFader *CanvasFader::Begin(GameObject *target, bool isFadeOut, float duration, bool ignoreTimeScale,
                                std::function<void()> onFinished)
{
    if (!target)
        return nullptr;
    auto *fader = target->GetComponent<CanvasFader>();
    if (!fader)
        fader = target->AddComponent<CanvasFader>();
    fader->Play(isFadeOut, duration, ignoreTimeScale, std::move(onFinished));
    return fader;
}

void CanvasFader::Play(bool isFadeOut, float duration, bool ignoreTimeScale, std::function<void()> onFinished)
{
    SetEnabled(true);
    if (!_canvasGroup) {
        _canvasGroup = GetComponent<CanvasGroup>();
        if (!_canvasGroup)
            _canvasGroup = gameObject()->AddComponent<CanvasGroup>();
    }
    _canvasGroup->SetAlpha(isFadeOut ? 1.0 : 0.0);
    _duration = duration;
    _ignoreTimeScale = ignoreTimeScale;
    _onFinished = std::move(onFinished);
    _fadeState = isFadeOut ? FadeState::FadeOut : FadeState::FadeIn;
}

void CanvasFader::Update()
{
    if (_fadeState == FadeState::None || !_canvasGroup)
        return;
    const FrameClock &clock = engine().clock();
    const double dt = _ignoreTimeScale ? clock.unscaledDeltaTime : clock.deltaTime;
    const double sign = _fadeState == FadeState::FadeIn ? 1.0 : -1.0;
    // A zero duration ends at once rather than dividing by zero.
    const double step = _duration > 0.0f ? dt / _duration : 1.0;
    double alpha = _canvasGroup->alpha() + sign * step;
    if (alpha > 1.0 - kArrived)
        alpha = 1.0;
    else if (alpha < kArrived)
        alpha = 0.0;
    _canvasGroup->SetAlpha(alpha);
    // Only the end it is heading for finishes a fade: a fade-in still at 0 after a frame of no time
    // (paused game time) has not ended.
    if (_fadeState == FadeState::FadeIn ? alpha < 1.0 : alpha > 0.0)
        return;
    // Finished before the callback runs, so a callback that starts the next fade keeps it.
    std::function<void()> finished = std::move(_onFinished);
    _onFinished = nullptr;
    _fadeState = FadeState::None;
    SetEnabled(false);
    if (finished)
        finished();
}

} // namespace relmap
