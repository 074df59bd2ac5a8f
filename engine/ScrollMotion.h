#pragma once

#include <QPointF>
#include <QSizeF>

namespace relmap {

// The motion of a scroll view's content, without a scene: offsets in content units, x to the right
// and y downwards through the content (0 shows its top-left corner; maxOffset() its far end).
// Dragging follows the finger and stretches like rubber past the ends; on release the content glides
// on and slows down (inertia), and, when elastic, springs back inside the ends.
class ScrollMotion
{
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    struct Settings
    {
        bool horizontal = false;
        bool vertical = true;
        Movement movement = Movement::Elastic;
        double elasticity = 0.1; // seconds the spring takes to bring the content back
        bool inertia = true;
        double decelerationRate = 0.135; // velocity kept after one second of gliding
        double wheelStep = 100.0;        // content units per wheel notch
    };

    ScrollMotion() = default;
    explicit ScrollMotion(Settings settings) : m_settings(settings) {}

    const Settings &settings() const { return m_settings; }
    void SetSettings(const Settings &settings) { m_settings = settings; }

    void SetExtents(QSizeF viewport, QSizeF content);
    QSizeF viewport() const { return m_viewport; }
    QSizeF content() const { return m_content; }
    QPointF offset() const { return m_offset; }
    QPointF maxOffset() const;
    QPointF velocity() const { return m_velocity; }
    bool dragging() const { return m_dragging; }
    // Jumps there (within the ends unless unrestricted) and stops any motion.
    void SetOffset(QPointF offset);
    void Stop() { m_velocity = {}; }

    // Finger movement in content units, positive when the content is pulled up / left.
    void BeginDrag();
    void Drag(QPointF delta);
    void EndDrag();
    // Wheel notches, y > 0 away from the user (towards the top of the content).
    void Wheel(QPointF notches);
    // Advances the glide and the spring; returns whether the offset changed.
    bool Step(double seconds);

private:
    QPointF clamped(QPointF offset) const;
    QPointF overshoot(QPointF offset) const;
    QPointF masked(QPointF v) const;
    QPointF rubberBand(QPointF raw) const;

    Settings m_settings;
    QSizeF m_viewport;
    QSizeF m_content;
    QPointF m_offset;
    QPointF m_velocity;
    QPointF m_dragRaw;    // where the finger has pulled the content, before rubber-banding
    QPointF m_lastOffset; // at the previous step, for the drag velocity
    bool m_dragging = false;
};

} // namespace relmap
