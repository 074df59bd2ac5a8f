#pragma once

#include "core/Color.h"
#include "engine/Component.h"
#include "engine/PointerHandler.h"

#include <functional>
#include <vector>

namespace relmap {

class Graphic;

// A tappable control: a press and a release on it is a click, which runs the click handlers in the
// order they were added. A release elsewhere, a drag, or a button that is not interactable gives no
// click. The target graphic (by default the first graphic on the object) is tinted while pressed and
// while not interactable.
class Button : public Component, public PointerHandler
{
public:
    Button();

    void AddListener(std::function<void()> handler);
    void RemoveAllListeners();

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    void SetTargetGraphic(Graphic *graphic);
    void SetTints(Color normal, Color pressed, Color disabled);
    bool pressed() const { return m_pressed; }

    // Runs the handlers as a click would (when interactable and active).
    void Click();

    void Update() override;
    void OnPointerDown(const PointerEventData &) override;
    void OnPointerUp(const PointerEventData &) override;
    void OnPointerClick(const PointerEventData &) override;

    // The text of the label below the button.
    std::optional<QString> dumpText() const override;

private:
    Graphic *target() const;
    void updateLook();

    std::vector<std::function<void()>> m_handlers;
    bool m_interactable = true;
    bool m_pressed = false;
    Graphic *m_target = nullptr;
    bool m_targetSet = false;
    Color m_normal = Color::white();
    Color m_pressedTint;
    Color m_disabledTint;
};

} // namespace relmap
