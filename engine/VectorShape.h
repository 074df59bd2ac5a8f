#pragma once

#include "engine/Graphic.h"
#include "engine/ShapeGeometry.h"
#include "core/Texture2D.h"

namespace relmap {

class ShapeItem;

// A vector shape in the object's rect: one of the presets, per-corner roundness for the rectangle,
// an outline of some width and colour, and a fill of the colour or of a texture fitted to the rect
// (multiplied by the colour).
class VectorShape : public Graphic
{
public:
    explicit VectorShape(ShapeType shape = ShapeType::Rectangle, Color fill = Color::white());

    ShapeType shapeType() const { return m_shape; }
    void SetShapeType(ShapeType shape);
    // The overall roundness sets all four corners; corners can then be changed one by one.
    qreal roundness() const { return m_roundness; }
    void SetRoundness(qreal roundness);
    CornerRadii cornerRoundness() const { return m_corners; }
    void SetCornerRoundness(CornerRadii corners);

    Color outlineColor() const { return m_outlineColor; }
    qreal outlineWidth() const { return m_outlineWidth; }
    void SetOutline(Color color, qreal width);
    void SetOutlineWidth(qreal width) { SetOutline(m_outlineColor, width); }
    void SetOutlineColor(Color color) { SetOutline(color, m_outlineWidth); }

    const TexturePtr &fillTexture() const { return m_texture; }
    void SetFillTexture(TexturePtr texture);
    void SetShadow(Color color, QPointF offset, qreal blur);
    // Shapes that move far more often than they change (diagram nodes) keep their whole drawing as a
    // pixmap of the size shown, whatever that size; Qt's pixmap cache bounds the memory they take.
    // Otherwise only small shapes are kept so.
    void SetCachedWhole(bool on);

    // The outline as drawn, in local units (for hit tests and tests).
    QPainterPath path() const;

protected:
    void apply(const QRectF &rect) override;

private:
    ShapeItem *m_item;
    ShapeType m_shape;
    qreal m_roundness = 0;
    CornerRadii m_corners;
    Color m_outlineColor = Color::black();
    qreal m_outlineWidth = 0;
    TexturePtr m_texture;
    Color m_shadow = Color::clear();
    QPointF m_shadowOffset;
    qreal m_shadowBlur = 0;
};

} // namespace relmap
