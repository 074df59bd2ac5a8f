#pragma once

#include "engine/Component.h"
#include "list/BoxLook.h"

namespace relmap {

class Button;
class UiBoxItem;

// The list's card: a rounded box filling the object's rect with a soft drop shadow. The engine's
// VectorShape draws a shadow as stacked paths on every paint once a shape is too large for its
// pixmap cache, as a card is; here one pre-drawn shadow pixmap is shared by every card of a size,
// which is what keeps a scrolling list's frame short. Only the fill, corner radius and shadow of
// its look are used.
class UiBox : public Component
{
public:
    explicit UiBox(BoxLook look = {});
    ~UiBox() override;

    const BoxLook &look() const { return m_look; }
    void SetFill(const QColor &fill);
    // Darkens while that button is held down.
    void FollowPressed(const Button *button) { m_button = button; }
    bool pressed() const { return m_pressed; }
    // Called when the object's rect changes size (the item caches its geometry).
    void RefreshGeometry();

    void Update() override;

private:
    BoxLook m_look;
    const Button *m_button = nullptr;
    bool m_pressed = false;
    UiBoxItem *m_item = nullptr;
};

} // namespace relmap
