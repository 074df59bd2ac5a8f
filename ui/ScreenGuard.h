#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace relmap {

class GuardItem;

// A flat colour over the object's rect that catches every touch on it, so nothing below reacts
// while a modal panel is up.
class ScreenGuard : public Component
{
public:
    explicit ScreenGuard(Color color = {0.0f, 0.0f, 0.0f, 0.45f});
    ~ScreenGuard() override;

    Color color() const { return m_color; }
    void SetColor(Color color);

    bool IsRaycastTarget() const override { return true; }
    void LateUpdate() override;

private:
    Color m_color;
    GuardItem *m_item;
};

} // namespace relmap
