/*
 * Converts between screen pixels, world units and Qt scene coordinates, using the camera position,
 * half the visible height and the screen size. Changes to these values call changed(), which runs
 * the callback if one is set.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"

namespace relmap {

Camera &Camera::main()
{
    return Engine::current()->camera();
}

void Camera::SetPosition(QPointF position)
{
    m_position = position;
    changed();
}

void Camera::SetOrthographicSize(qreal size)
{
    // Zero or negative sizes are ignored, since pixelsPerUnit() divides by the size.
    if (size > 0.0) {
        m_size = size;
        changed();
    }
}

void Camera::SetScreenSize(QSize screen)
{
    m_screen = screen;
    changed();
}

void Camera::Reset()
{
    m_position = {};
    m_size = kDefaultOrthographicSize;
    changed();
}

qreal Camera::pixelsPerUnit() const
{
    // The default size on a 1920 pixel high screen gives 1920 / (2 * 960) = 1.
    return m_screen.height() / (2.0 * m_size);
}

QPointF Camera::ScreenToWorldPoint(QPointF screen) const
{
    const QPointF centre(m_screen.width() / 2.0, m_screen.height() / 2.0);
    return m_position + (screen - centre) / pixelsPerUnit();
}

QPointF Camera::WorldToScreenPoint(QPointF world) const
{
    const QPointF centre(m_screen.width() / 2.0, m_screen.height() / 2.0);
    return centre + (world - m_position) * pixelsPerUnit();
}

QTransform Camera::worldToScene() const
{
    // With the defaults, world (0, 960) maps to scene (540, 0), the middle of the top edge.
    const qreal k = pixelsPerUnit();
    // Row-vector order: move the camera to the origin, scale with the y flip, then centre on screen.
    return QTransform::fromTranslate(-m_position.x(), -m_position.y()) * QTransform::fromScale(k, -k) *
           QTransform::fromTranslate(m_screen.width() / 2.0, m_screen.height() / 2.0);
}

void Camera::changed()
{
    if (m_onChanged)
        m_onChanged();
}

} // namespace relmap
