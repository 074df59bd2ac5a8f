#pragma once

#include "core/Color.h"
#include "engine/Component.h"
#include "engine/PointerHandler.h"
#include "engine/SliderRange.h"

#include <functional>
#include <vector>

namespace relmap {

class GameObject;
class VectorShape;

// A value picked along a track, left to right or bottom to top. A press jumps the handle to the
// pointer and a drag moves it; the value is clamped to the range (and rounded with whole numbers).
// Setting a different value calls the change handlers; SetValueWithoutNotify does not.
class Slider : public Component, public PointerHandler
{
public:
    enum class Direction { LeftToRight, BottomToTop };

    Slider(double minValue = 0, double maxValue = 1, double value = 0);

    double value() const { return m_value; }
    void SetValue(double value);
    void SetValueWithoutNotify(double value);
    double normalizedValue() const { return m_range.Normalized(m_value); }
    const SliderRange &range() const { return m_range; }
    void SetRange(double minValue, double maxValue, bool wholeNumbers = false);
    Direction direction() const { return m_direction; }
    void SetDirection(Direction direction);
    void AddListener(std::function<void(double)> handler);
    void RemoveAllListeners();
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    void SetColors(Color fill, Color track);

    // The value the slider takes for a pointer at that screen point (pixels, y up).
    double ValueAtScreenPoint(QPointF screen) const;

    void Update() override;
    void OnPointerDown(const PointerEventData &e) override;
    void OnDrag(const PointerEventData &e) override;
    bool WantsDrag() const override { return true; }
    std::optional<QJsonValue> dumpValue() const override { return QJsonValue(m_value); }

private:
    bool usable() const;
    void set(double value, bool notify);
    void layout();
    qreal knobSize() const;

    SliderRange m_range;
    double m_value = 0;
    Direction m_direction = Direction::LeftToRight;
    bool m_interactable = true;
    std::vector<std::function<void(double)>> m_handlers;
    GameObject *m_track, *m_fill, *m_handle;
    VectorShape *m_trackShape, *m_fillShape, *m_handleShape;
};

} // namespace relmap
