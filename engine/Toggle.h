#pragma once

#include "core/Color.h"
#include "engine/Component.h"
#include "engine/PointerHandler.h"

#include <functional>
#include <vector>

namespace relmap {

class GameObject;
class VectorShape;

// An on/off control. By default it draws a switch (a pill with a sliding knob) in its rect; with a
// graphic object set, it shows that object only while on (a tick) and draws nothing itself.
// Setting the state calls the change handlers when it changes; SetIsOnWithoutNotify does not.
class Toggle : public Component, public PointerHandler
{
public:
    explicit Toggle(bool isOn = false);

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void AddListener(std::function<void(bool)> handler);
    void RemoveAllListeners();

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    void SetGraphic(GameObject *graphic);
    void SetColors(Color on, Color off);

    void Update() override;
    void OnPointerClick(const PointerEventData &) override;
    std::optional<QJsonValue> dumpValue() const override { return QJsonValue(m_isOn); }

private:
    void layout();

    bool m_isOn;
    bool m_interactable = true;
    std::vector<std::function<void(bool)>> m_handlers;
    GameObject *m_graphic = nullptr;
    GameObject *m_track = nullptr;
    GameObject *m_knob = nullptr;
    VectorShape *m_trackShape = nullptr;
    qreal m_knobAt; // 0 off .. 1 on, eased towards the state
    Color m_onColor;
    Color m_offColor;
};

} // namespace relmap
