/*
 * Fades an object by moving its CanvasGroup's alpha over unscaled time, then calls back. Begin
 * reuses the PanelFade and CanvasGroup already on the target, so a new fade replaces a running
 * one: alpha jumps to the new start and the old callback is dropped uncalled.
 */
#include "list/PanelFade.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace relmap {

PanelFade *PanelFade::Begin(GameObject *target, bool isFadeOut, double duration,
                            std::function<void()> onFinished)
{
    if (!target)
        return nullptr;
    auto *fade = target->GetComponent<PanelFade>();
    if (!fade)
        fade = target->AddComponent<PanelFade>();
    fade->play(isFadeOut, duration, std::move(onFinished));
    return fade;
}

void PanelFade::play(bool isFadeOut, double duration, std::function<void()> onFinished)
{
    m_group = gameObject()->GetComponent<CanvasGroup>();
    if (!m_group)
        m_group = gameObject()->AddComponent<CanvasGroup>();
    m_fadeOut = isFadeOut;
    m_duration = std::max(0.0, duration);
    m_elapsed = 0;
    m_onFinished = std::move(onFinished);
    m_running = true;
    m_group->SetAlpha(isFadeOut ? 1.0 : 0.0);
    // Finishing at once also keeps Update from dividing by zero; the callback then runs before
    // Begin returns.
    if (m_duration == 0)
        finish();
}

void PanelFade::Update()
{
    if (!m_running)
        return;
    m_elapsed += Time::unscaledDeltaTime();
    // Capped at 1, so a long frame cannot carry alpha past its end.
    const double t = std::min(1.0, m_elapsed / m_duration);
    m_group->SetAlpha(m_fadeOut ? 1.0 - t : t);
    if (t >= 1.0)
        finish();
}

void PanelFade::finish()
{
    m_running = false;
    m_group->SetAlpha(m_fadeOut ? 0.0 : 1.0);
    // The callback may start a new fade on this object; take it out first.
    if (auto done = std::exchange(m_onFinished, nullptr))
        done();
}

} // namespace relmap
