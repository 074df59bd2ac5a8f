/*
 * Turns pointer events into a pressed flag and handler calls, and shows the state as a tint on one
 * graphic. Down and up events change the flag and refresh the tint, while a click event goes
 * through Click(), which checks that the button is usable before it runs the handlers. Update()
 * refreshes the tint again, which picks up changes in canvas groups.
 */
#include "engine/Button.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Text.h"
#include "engine/UiTheme.h"

namespace relmap {

Button::Button() : m_pressedTint(UiTheme::pressedTint()), m_disabledTint(UiTheme::disabledTint()) {}

void Button::AddListener(std::function<void()> handler)
{
    // Calling an empty std::function throws, so empty handlers are not stored.
    if (handler)
        m_handlers.push_back(std::move(handler));
}

void Button::RemoveAllListeners()
{
    m_handlers.clear();
}

void Button::SetInteractable(bool interactable)
{
    m_interactable = interactable;
    // Otherwise a button disabled while held would look pressed when enabled again.
    if (!interactable)
        m_pressed = false;
    updateLook();
}

void Button::SetTargetGraphic(Graphic *graphic)
{
    // The old graphic would otherwise keep its pressed or disabled tint.
    if (Graphic *old = target(); old && old != graphic)
        old->SetStateTint(Color::white());
    m_target = graphic;
    // Tells an explicit null, which means no tinting, from the default of looking up a graphic.
    m_targetSet = true;
    updateLook();
}

void Button::SetTints(Color normal, Color pressed, Color disabled)
{
    m_normal = normal;
    m_pressedTint = pressed;
    m_disabledTint = disabled;
    updateLook();
}

Graphic *Button::target() const
{
    return m_targetSet ? m_target : gameObject()->GetComponent<Graphic>();
}

void Button::updateLook()
{
    if (Graphic *g = target()) {
        const bool usable = m_interactable && CanvasGroup::IsInteractable(gameObject());
        // Disabled wins over pressed.
        g->SetStateTint(!usable ? m_disabledTint : m_pressed ? m_pressedTint : m_normal);
    }
}

void Button::Click()
{
    if (!m_interactable || !isActiveAndEnabled() || !CanvasGroup::IsInteractable(gameObject()))
        return;
    // A handler may add or remove handlers, or destroy the button.
    const auto handlers = m_handlers;
    for (const auto &h : handlers)
        h();
}

void Button::Update()
{
    updateLook();
}

void Button::OnPointerDown(const PointerEventData &)
{
    if (m_interactable)
        m_pressed = true;
    updateLook();
}

void Button::OnPointerUp(const PointerEventData &)
{
    m_pressed = false;
    updateLook();
}

void Button::OnPointerClick(const PointerEventData &)
{
    Click();
}

std::optional<QString> Button::dumpText() const
{
    if (const Text *label = gameObject()->GetComponentInChildren<Text>(true))
        return label->text();
    return std::nullopt;
}

} // namespace relmap
