#pragma once

#include <QPointF>
#include <QSize>
#include <QTransform>

#include <functional>

namespace relmap {

// The main camera: orthographic, looking at the world's y-up plane. orthographicSize is half the
// visible height in world units (960 shows the reference 1920 units); the camera's position is the
// centre of the screen. Screen points are pixels with the origin at the lower left, y up.
class Camera
{
public:
    static constexpr qreal kDefaultOrthographicSize = 960.0;

    static Camera &main();

    QPointF position() const { return m_position; }
    void SetPosition(QPointF position);
    qreal orthographicSize() const { return m_size; }
    void SetOrthographicSize(qreal size);
    QSize screenSize() const { return m_screen; }
    void SetScreenSize(QSize screen);
    void Reset();

    // Pixels per world unit.
    qreal pixelsPerUnit() const;
    QPointF ScreenToWorldPoint(QPointF screen) const;
    QPointF WorldToScreenPoint(QPointF world) const;
    // World units -> Qt scene coordinates (pixels, top-left origin, y down).
    QTransform worldToScene() const;

    void SetOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

private:
    void changed();

    QPointF m_position;
    qreal m_size = kDefaultOrthographicSize;
    QSize m_screen{1080, 1920};
    std::function<void()> m_onChanged;
};

} // namespace relmap
