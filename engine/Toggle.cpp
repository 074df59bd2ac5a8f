/*
 * Draws a sliding switch, or shows a given object while on, and tells listeners when the state
 * changes. A click goes through SetIsOn(), which changes the state at once; Update() then moves
 * m_knobAt towards it, and layout() turns that into the knob's place and the track's colour.
 */
#include "engine/Toggle.h"

#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"

#include <algorithm>

namespace relmap {

namespace {
constexpr double kSlideSeconds = 0.15;

Color mix(Color a, Color b, qreal t)
{
    const float k = float(t);
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
} // namespace

Toggle::Toggle(bool isOn)
    : m_isOn(isOn), m_knobAt(isOn ? 1 : 0), m_onColor(UiTheme::accent()), m_offColor(UiTheme::track())
{
    m_track = GameObject::Create(QStringLiteral("Background"), gameObject());
    m_trackShape = m_track->AddComponent<VectorShape>();
    m_knob = GameObject::Create(QStringLiteral("Knob"), m_track);
    auto *knob = m_knob->AddComponent<VectorShape>(ShapeType::Ellipse, Color::white());
    knob->SetShadow(UiTheme::shadow(), {0, -3}, 6);
    layout();
}

void Toggle::SetIsOn(bool on)
{
    if (on == m_isOn)
        return;
    m_isOn = on;
    layout();
    // A copy, so a handler may change the listeners during the loop.
    const auto handlers = m_handlers;
    for (const auto &h : handlers)
        h(on);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    m_isOn = on;
    // Jumps straight to the end position, without the slide.
    m_knobAt = on ? 1 : 0;
    layout();
}

void Toggle::AddListener(std::function<void(bool)> handler)
{
    if (handler)
        m_handlers.push_back(std::move(handler));
}

void Toggle::RemoveAllListeners()
{
    m_handlers.clear();
}

void Toggle::SetInteractable(bool interactable)
{
    m_interactable = interactable;
    layout();
}

void Toggle::SetGraphic(GameObject *graphic)
{
    m_graphic = graphic;
    // The knob is a child of the track, so this hides or shows both.
    m_track->SetActive(graphic == nullptr);
    layout();
}

void Toggle::SetColors(Color on, Color off)
{
    m_onColor = on;
    m_offColor = off;
    layout();
}

void Toggle::Update()
{
    const qreal goal = m_isOn ? 1 : 0;
    if (m_knobAt != goal) {
        // Unscaled time keeps the slide going at time scale 0. A frame of 0.03 s moves it by 0.2,
        // and the clamp stops it at the goal.
        const qreal step = engine().clock().unscaledDeltaTime / kSlideSeconds;
        m_knobAt = goal > m_knobAt ? std::min(goal, m_knobAt + step) : std::max(goal, m_knobAt - step);
    }
    // Runs even when the knob rests, so the switch follows changes of its rect.
    layout();
}

void Toggle::OnPointerClick(const PointerEventData &)
{
    if (m_interactable && CanvasGroup::IsInteractable(gameObject()))
        SetIsOn(!m_isOn);
}

void Toggle::layout()
{
    if (m_graphic) {
        m_graphic->SetActive(m_isOn);
        return;
    }
    const QRectF r = gameObject()->rect();
    const QPointF centre = r.center();
    m_track->SetRect(r.size());
    m_track->SetLocalPosition(centre);
    m_trackShape->SetRoundness(r.height() / 2);
    m_trackShape->SetColor(mix(m_offColor, m_onColor, m_knobAt));
    m_trackShape->SetStateTint(m_interactable ? Color::white() : UiTheme::disabledTint());
    const qreal inset = r.height() * 0.1;
    const qreal d = r.height() - 2 * inset;
    m_knob->SetRect({d, d});
    // In a rect of 100 by 50 the inset is 5, the knob 40 and the travel 50, so its centre goes
    // from -25 to 25.
    const qreal travel = std::max<qreal>(0, r.width() - 2 * inset - d);
    m_knob->SetLocalPosition({-r.width() / 2 + inset + d / 2 + travel * m_knobAt, 0});
}

} // namespace relmap
