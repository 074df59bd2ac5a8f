#include "list/ListScroller.h"

#include <algorithm>
#include <cmath>

namespace relmap {

void ListScroller::SetExtent(qreal contentHeight, qreal viewportHeight)
{
    m_max = std::max<qreal>(0, contentHeight - viewportHeight);
    if (!m_dragging)
        m_offset = std::clamp(m_offset, qreal(0), m_max);
}

bool ListScroller::isMoving() const
{
    return !m_dragging && (std::abs(m_velocity) >= kStopSpeed || overshoot() != 0);
}

qreal ListScroller::overshoot() const
{
    if (m_offset < 0)
        return m_offset;
    if (m_offset > m_max)
        return m_offset - m_max;
    return 0;
}

void ListScroller::JumpTo(qreal offset)
{
    m_offset = std::clamp(offset, qreal(0), m_max);
    m_velocity = 0;
}

void ListScroller::BeginDrag()
{
    m_dragging = true;
    m_velocity = 0;
    m_pendingDrag = 0;
}

void ListScroller::Drag(qreal dy)
{
    if (!m_dragging)
        return;
    // Past an end the content follows the finger at half speed, so the edge is felt.
    m_offset += overshoot() != 0 ? dy * 0.5 : dy;
    m_pendingDrag += dy;
}

void ListScroller::EndDrag()
{
    m_dragging = false;
    if (overshoot() != 0)
        m_velocity = 0;
}

void ListScroller::Scroll(qreal notches)
{
    m_velocity = 0;
    m_offset = std::clamp(m_offset - notches * kWheelStep, qreal(0), m_max);
}

bool ListScroller::Step(qreal dt)
{
    if (dt <= 0)
        return false;
    const qreal before = m_offset;
    if (m_dragging) {
        // The release speed follows the last few frames of the drag, so a finger that stops before
        // lifting does not throw the list.
        const qreal frameSpeed = m_pendingDrag / dt;
        m_velocity += (frameSpeed - m_velocity) * std::min<qreal>(1, dt * 10);
        m_pendingDrag = 0;
        return false;
    }
    if (const qreal over = overshoot(); over != 0) {
        const qreal left = over * std::exp(-dt / kSpringTime);
        m_offset = (m_offset < 0 ? 0 : m_max) + (std::abs(left) < 0.5 ? 0 : left);
        m_velocity = 0;
    } else if (std::abs(m_velocity) >= kStopSpeed) {
        m_offset += m_velocity * dt;
        m_velocity *= std::pow(kDecelerationRate, dt);
        // Coasting stops at the ends instead of springing, as a thrown list does on a phone.
        if (m_offset < 0 || m_offset > m_max) {
            m_offset = std::clamp(m_offset, qreal(0), m_max);
            m_velocity = 0;
        }
    } else {
        m_velocity = 0;
    }
    return m_offset != before;
}

} // namespace relmap
