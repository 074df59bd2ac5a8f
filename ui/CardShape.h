#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace relmap {

class CardItem;

// A rounded panel with a soft drop shadow, filling the object's rect.
class CardShape : public Component
{
public:
    struct Style
    {
        Color fill = Color::white();
        float radius = 36.0f;
        float shadowBlur = 28.0f;    // how far the shadow spreads, in layer units
        float shadowOffset = 10.0f;  // downwards
        float shadowAlpha = 0.28f;
    };

    explicit CardShape(Style style);
    CardShape() : CardShape(Style{}) {}
    ~CardShape() override;

    const Style &style() const { return m_style; }
    void LateUpdate() override;

private:
    Style m_style;
    CardItem *m_item;
};

} // namespace relmap
