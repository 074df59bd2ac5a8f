#pragma once

#include "engine/Component.h"
#include "engine/PointerHandler.h"

#include <functional>

namespace relmap {

class ScaleSliderItem;

// A horizontal slider of whole steps over its object's rect; dragging it or setting its value
// reports the object to the change handler.
class ScaleSlider : public Component, public PointerHandler
{
public:
    ScaleSlider(float minValue, float maxValue, float value);
    ~ScaleSlider() override;

    float value() const { return m_value; }
    // Clamped to the range; reports a change only when the value moved.
    void SetValue(float value);
    std::function<void(GameObject *)> onValueChanged;

    bool IsRaycastTarget() const override { return true; }
    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEventData &e) override { follow(e); }
    void OnDrag(const PointerEventData &e) override { follow(e); }
    std::optional<QJsonValue> dumpValue() const override { return QJsonValue(m_value); }

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }

private:
    void follow(const PointerEventData &e);
    ScaleSliderItem *m_item = nullptr;
    float m_min, m_max, m_value;
};

} // namespace relmap
