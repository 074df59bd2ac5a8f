/*
 * Keeps a clamped value and shows it with three child objects: a track, a fill and a handle.
 * Pointer presses and drags are turned into a value by ValueAtScreenPoint(), and value changes
 * after construction go through set(), which stores, lays out and then notifies. layout() derives
 * the children's sizes and positions from the object's rect, the range, the value and the
 * direction, and it must mirror the mapping in ValueAtScreenPoint().
 */
#include "engine/Slider.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/UiGeometry.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"

#include <algorithm>

namespace relmap {

Slider::Slider(double minValue, double maxValue, double value) : m_range{minValue, maxValue, false}
{
    m_value = m_range.Clamp(value);
    m_track = GameObject::Create(QStringLiteral("Background"), gameObject());
    m_trackShape = m_track->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::track());
    m_fill = GameObject::Create(QStringLiteral("Fill"), gameObject());
    m_fillShape = m_fill->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::accent());
    m_handle = GameObject::Create(QStringLiteral("Handle"), gameObject());
    m_handleShape = m_handle->AddComponent<VectorShape>(ShapeType::Ellipse, Color::white());
    m_handleShape->SetOutline(UiTheme::accent(), 4);
    m_handleShape->SetShadow(UiTheme::shadow(), {0, -3}, 8);
    // Comes last because layout() uses all three objects and their shapes.
    layout();
}

void Slider::set(double value, bool notify)
{
    value = m_range.Clamp(value);
    // Compared after clamping, so dragging on beyond an end does not notify again: in 0..1 at
    // value 1, a request for 1.5 is no change.
    const bool changed = value != m_value;
    m_value = value;
    layout();
    if (changed && notify) {
        // Handlers run on a copy, so one that adds or removes listeners does not disturb this
        // loop. The value and layout are already updated by then.
        const auto handlers = m_handlers;
        for (const auto &h : handlers)
            h(value);
    }
}

void Slider::SetValue(double value)
{
    set(value, true);
}

void Slider::SetValueWithoutNotify(double value)
{
    set(value, false);
}

void Slider::SetRange(double minValue, double maxValue, bool wholeNumbers)
{
    // The current value is fitted to the new range, and handlers hear of it if it moves: 0.7
    // becomes 1 when 0..1 switches to whole numbers.
    m_range = {minValue, maxValue, wholeNumbers};
    set(m_value, true);
}

void Slider::SetDirection(Direction direction)
{
    m_direction = direction;
    layout();
}

void Slider::AddListener(std::function<void(double)> handler)
{
    // An empty std::function would throw when called, so it is not stored.
    if (handler)
        m_handlers.push_back(std::move(handler));
}

void Slider::RemoveAllListeners()
{
    m_handlers.clear();
}

void Slider::SetInteractable(bool interactable)
{
    // Stops pointer input only; code can still set the value.
    m_interactable = interactable;
    layout();
}

void Slider::SetColors(Color fill, Color track)
{
    m_fillShape->SetColor(fill);
    m_handleShape->SetOutlineColor(fill);
    m_trackShape->SetColor(track);
}

bool Slider::usable() const
{
    return m_interactable && CanvasGroup::IsInteractable(gameObject());
}

qreal Slider::knobSize() const
{
    const QSizeF s = gameObject()->size();
    return m_direction == Direction::LeftToRight ? std::min(s.height(), s.width())
                                                 : std::min(s.width(), s.height());
}

double Slider::ValueAtScreenPoint(QPointF screen) const
{
    // Without a local point the current value is returned, so the caller's SetValue() changes
    // nothing.
    const auto local = UiGeometry::ScreenToLocal(gameObject(), screen);
    if (!local)
        return m_value;
    const QRectF r = gameObject()->rect();
    // On a 200 x 20 slider k is 20 and the travel 180, so a point 100 from the left gives (100 -
    // 10) / 180 = 0.5 of the range.
    const qreal k = knobSize();
    // The handle's centre travels between half a handle in from either end.
    if (m_direction == Direction::LeftToRight)
        return m_range.FromTrack(local->x() - r.left() - k / 2, r.width() - k);
    return m_range.FromTrack(local->y() - r.top() - k / 2, r.height() - k);
}

void Slider::Update()
{
    // Picks up changes of the object's size, for which there is no other trigger here.
    layout();
}

void Slider::OnPointerDown(const PointerEventData &e)
{
    if (usable())
        SetValue(ValueAtScreenPoint(e.position));
}

void Slider::OnDrag(const PointerEventData &e)
{
    if (usable())
        SetValue(ValueAtScreenPoint(e.position));
}

void Slider::layout()
{
    const QRectF r = gameObject()->rect();
    const qreal k = knobSize();
    const qreal t = m_range.Normalized(m_value);
    const bool across = m_direction == Direction::LeftToRight;
    const qreal thickness = std::max<qreal>(2, k * 0.28);
    const qreal length = (across ? r.width() : r.height()) - k;
    const QPointF start =
        across ? QPointF(r.left() + k / 2, r.center().y()) : QPointF(r.center().x(), r.top() + k / 2);
    const QPointF dir = across ? QPointF(1, 0) : QPointF(0, 1);
    const QPointF knob = start + dir * (length * t);

    // One thickness longer than the handle's travel, so the centres of the rounded ends lie where
    // the handle's centre stops.
    m_track->SetRect(across ? QSizeF(length + thickness, thickness) : QSizeF(thickness, length + thickness));
    m_track->SetLocalPosition(start + dir * (length / 2));
    m_trackShape->SetRoundness(thickness / 2);

    // The extra thickness keeps the fill a round dot at t = 0. For 200 x 20 at t = 0.5 the
    // thickness is 5.6 and the fill 95.6 long, ending 2.8 past the handle's centre.
    const qreal filled = length * t + thickness;
    m_fill->SetRect(across ? QSizeF(filled, thickness) : QSizeF(thickness, filled));
    m_fill->SetLocalPosition(start - dir * (thickness / 2) + dir * (filled / 2));
    m_fillShape->SetRoundness(thickness / 2);

    m_handle->SetRect({k * 0.8, k * 0.8});
    m_handle->SetLocalPosition(knob);

    const Color tint = m_interactable ? Color::white() : UiTheme::disabledTint();
    for (VectorShape *s : {m_trackShape, m_fillShape, m_handleShape})
        s->SetStateTint(tint);
}

} // namespace relmap
