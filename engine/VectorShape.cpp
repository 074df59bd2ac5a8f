/*
 * Keeps the look of a shape in fields and copies it to a single ShapeItem in apply(), fitted to
 * the rect given there. The setters change a field and ask for a Refresh(), while SetCachedWhole()
 * and path() go straight to the item.
 */
#include "engine/VectorShape.h"

#include "engine/ShapeItem.h"

namespace relmap {

// The item and the shape type are set before the body runs, as apply() needs both.
VectorShape::VectorShape(ShapeType shape, Color fill) : m_item(new ShapeItem), m_shape(shape)
{
    SetColor(fill);
    adopt(m_item);
    Refresh();
}

void VectorShape::apply(const QRectF &rect)
{
    m_item->SetRect(rect);
    m_item->SetShape(m_shape, m_corners);
    // The outline is tinted channel by channel: a tint alpha of 0.45 turns an opaque outline into
    // 0.45. The shadow is passed on untinted.
    const Color tint = stateTint();
    m_item->SetFill(effectiveColor(), m_texture);
    m_item->SetOutline({m_outlineColor.r * tint.r, m_outlineColor.g * tint.g, m_outlineColor.b * tint.b,
                        m_outlineColor.a * tint.a},
                       m_outlineWidth);
    m_item->SetShadow(m_shadow, m_shadowOffset, m_shadowBlur);
}

void VectorShape::SetShapeType(ShapeType shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    Refresh();
}

// Both fields are compared because SetCornerRoundness() changes m_corners alone: after one corner
// was changed, setting the same roundness again must still reset all four.
void VectorShape::SetRoundness(qreal roundness)
{
    // Nodes apply their look every frame; what changes nothing must not redraw.
    if (roundness == m_roundness && m_corners == CornerRadii::all(roundness))
        return;
    m_roundness = roundness;
    m_corners = CornerRadii::all(roundness);
    Refresh();
}

void VectorShape::SetCornerRoundness(CornerRadii corners)
{
    if (corners == m_corners)
        return;
    m_corners = corners;
    Refresh();
}

void VectorShape::SetOutline(Color color, qreal width)
{
    if (color == m_outlineColor && width == m_outlineWidth)
        return;
    m_outlineColor = color;
    m_outlineWidth = width;
    Refresh();
}

void VectorShape::SetFillTexture(TexturePtr texture)
{
    if (texture == m_texture)
        return;
    m_texture = std::move(texture);
    Refresh();
}

void VectorShape::SetShadow(Color color, QPointF offset, qreal blur)
{
    m_shadow = color;
    m_shadowOffset = offset;
    m_shadowBlur = blur;
    Refresh();
}

void VectorShape::SetCachedWhole(bool on)
{
    m_item->SetCachedWhole(on);
}

QPainterPath VectorShape::path() const
{
    return m_item->path();
}

} // namespace relmap
