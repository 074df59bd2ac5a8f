/*
 * Works out the offset of scrolled content from drags, wheel notches and elapsed time. Drag adds
 * finger movement to a raw position and derives the visible offset from it. Step measures the
 * speed of a running drag and, once the drag has ended, uses it for the glide or springs an
 * overshoot home. Extents have to be set before input is handled, because the ends and the rubber
 * band are computed from them.
 */
#include "engine/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace relmap {

namespace {

constexpr double kStretch = 0.55; // how stiff the rubber band feels
constexpr double kMinSpeed = 1.0; // content units per second below which a glide stops
constexpr double kSettle = 0.01;  // the spring snaps home when this close

double axis(QPointF p, int a)
{
    return a == 0 ? p.x() : p.y();
}

void setAxis(QPointF &p, int a, double v)
{
    if (a == 0)
        p.setX(v);
    else
        p.setY(v);
}

double viewAxis(QSizeF s, int a)
{
    return a == 0 ? s.width() : s.height();
}

// Critically damped approach to target, as game engines' smooth damp.
double smoothDamp(double current, double target, double &velocity, double smoothTime, double dt)
{
    // Keeps omega finite when the smooth time is zero.
    smoothTime = std::max(0.0001, smoothTime);
    const double omega = 2.0 / smoothTime;
    const double x = omega * dt;
    const double decay = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
    const double change = current - target;
    const double temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    double out = target + (change + temp) * decay;
    // Passing the target ends the approach exactly on it, so the spring doesn't swing to the other
    // side.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// Compresses an overshoot so that it nears the view size without reaching it: in a view of 100, a
// pull of 100 past the end shows as about 35.5.
double rubber(double over, double view)
{
    if (view <= 0)
        return 0;
    return (1.0 - 1.0 / (std::abs(over) * kStretch / view + 1.0)) * view * (over < 0 ? -1.0 : 1.0);
}

double unrubber(double stretched, double view)
{
    if (view <= 0)
        return 0;
    const double s = std::min(std::abs(stretched) / view, 0.999);
    return (1.0 / (1.0 - s) - 1.0) * view / kStretch * (stretched < 0 ? -1.0 : 1.0);
}

} // namespace

void ScrollMotion::SetExtents(QSizeF viewport, QSizeF content)
{
    m_viewport = viewport;
    m_content = content;
    // Elastic content may stay past its end here, as Step springs it back. During a drag the next
    // Drag, or Step after the release, does the clamping.
    if (m_settings.movement == Movement::Clamped && !m_dragging)
        m_offset = clamped(m_offset);
}

QPointF ScrollMotion::maxOffset() const
{
    // Content smaller than the viewport gives 0, which holds it at the start and keeps the range
    // valid for std::clamp.
    return {std::max(0.0, m_content.width() - m_viewport.width()),
            std::max(0.0, m_content.height() - m_viewport.height())};
}

QPointF ScrollMotion::clamped(QPointF offset) const
{
    const QPointF max = maxOffset();
    return {std::clamp(offset.x(), 0.0, max.x()), std::clamp(offset.y(), 0.0, max.y())};
}

QPointF ScrollMotion::overshoot(QPointF offset) const
{
    return offset - clamped(offset);
}

QPointF ScrollMotion::masked(QPointF v) const
{
    return {m_settings.horizontal ? v.x() : 0.0, m_settings.vertical ? v.y() : 0.0};
}

QPointF ScrollMotion::rubberBand(QPointF raw) const
{
    switch (m_settings.movement) {
    case Movement::Unrestricted:
        return raw;
    case Movement::Clamped:
        return clamped(raw);
    case Movement::Elastic:
        break;
    }
    QPointF out = clamped(raw);
    const QPointF over = raw - out;
    for (int a = 0; a < 2; ++a)
        setAxis(out, a, axis(out, a) + rubber(axis(over, a), viewAxis(m_viewport, a)));
    return out;
}

void ScrollMotion::SetOffset(QPointF offset)
{
    offset = masked(offset);
    m_offset = m_settings.movement == Movement::Unrestricted ? offset : clamped(offset);
    m_dragRaw = m_lastOffset = m_offset;
    m_velocity = {};
}

void ScrollMotion::BeginDrag()
{
    m_dragging = true;
    m_velocity = {};
    m_lastOffset = m_offset;
    // Start from where the content already is, stretched or not.
    m_dragRaw = m_offset;
    // rubberBand will compress the raw position again, so the present stretch is undone first.
    // Otherwise stretched content would jump towards its end when grabbed.
    if (m_settings.movement == Movement::Elastic) {
        const QPointF over = overshoot(m_offset);
        for (int a = 0; a < 2; ++a)
            setAxis(m_dragRaw, a,
                    axis(m_offset, a) - axis(over, a) + unrubber(axis(over, a), viewAxis(m_viewport, a)));
    }
}

void ScrollMotion::Drag(QPointF delta)
{
    if (!m_dragging)
        BeginDrag();
    // Summing the raw pull, not the stretched offset, lets the content retrace its path when the
    // finger comes back.
    m_dragRaw += masked(delta);
    m_offset = rubberBand(m_dragRaw);
}

void ScrollMotion::EndDrag()
{
    m_dragging = false;
    if (!m_settings.inertia)
        m_velocity = {};
}

void ScrollMotion::Wheel(QPointF notches)
{
    QPointF n = notches;
    // Lets an ordinary vertical wheel scroll a view that only moves sideways.
    if (m_settings.horizontal && !m_settings.vertical && n.x() == 0)
        n = {n.y(), 0};
    // Notches away from the user lower the offset: from 300, one notch with a step of 100 leads to
    // 200.
    QPointF offset = m_offset - masked(n) * m_settings.wheelStep;
    if (m_settings.movement != Movement::Unrestricted)
        offset = clamped(offset);
    m_offset = m_dragRaw = m_lastOffset = offset;
    m_velocity = {};
}

bool ScrollMotion::Step(double seconds)
{
    if (seconds <= 0)
        return false;
    if (m_dragging) {
        if (m_settings.inertia) {
            const QPointF instant = (m_offset - m_lastOffset) / seconds;
            // Evens out jerky movement: a step of 0.02 s takes over a fifth of the new speed, one
            // of 0.1 s or more takes all of it.
            const double blend = std::min(1.0, seconds * 10.0);
            m_velocity += (instant - m_velocity) * blend;
        }
        m_lastOffset = m_offset;
        return false;
    }

    const QPointF before = m_offset;
    const QPointF over = overshoot(m_offset);
    for (int a = 0; a < 2; ++a) {
        if (a == 0 ? !m_settings.horizontal : !m_settings.vertical) {
            setAxis(m_velocity, a, 0);
            continue;
        }
        double position = axis(m_offset, a);
        double speed = axis(m_velocity, a);
        const double beyond = axis(over, a);
        if (m_settings.movement == Movement::Elastic && beyond != 0) {
            const double home = position - beyond;
            position = smoothDamp(position, home, speed, m_settings.elasticity, seconds);
            if (std::abs(position - home) < kSettle) {
                position = home;
                speed = 0;
            }
        } else if (m_settings.inertia && speed != 0) {
            // The decay follows elapsed time, not the number of frames: at a rate of 0.135, a
            // speed of 1000 falls to about 367 after half a second.
            speed *= std::pow(m_settings.decelerationRate, seconds);
            if (std::abs(speed) < kMinSpeed)
                speed = 0;
            position += speed * seconds;
        } else {
            speed = 0;
        }
        setAxis(m_offset, a, position);
        setAxis(m_velocity, a, speed);
    }
    // Reaching an end stops the glide on that axis only; the other one keeps its speed.
    if (m_settings.movement == Movement::Clamped) {
        const QPointF c = clamped(m_offset);
        if (c.x() != m_offset.x())
            m_velocity.setX(0);
        if (c.y() != m_offset.y())
            m_velocity.setY(0);
        m_offset = c;
    }
    m_lastOffset = m_dragRaw = m_offset;
    return m_offset != before;
}

} // namespace relmap
