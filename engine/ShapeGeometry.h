#pragma once

#include <QPainterPath>
#include <QRectF>

namespace relmap {

// The outline presets of a vector shape.
enum class ShapeType { Rectangle, Ellipse, Triangle, Diamond, Pentagon, Hexagon, Star };

// Corner radii of a rectangle, named as seen in y-up space (top = larger y).
struct CornerRadii
{
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;

    static constexpr CornerRadii all(qreal r) { return {r, r, r, r}; }
    friend constexpr bool operator==(const CornerRadii &, const CornerRadii &) = default;
};

// Outlines of the presets inside a rect given in y-up local units. Every preset spans the whole rect,
// so a picture fitted to the rect fills the shape the same way whatever its form.
class ShapeGeometry
{
public:
    static QPainterPath Path(ShapeType type, const QRectF &rect, CornerRadii radii = {});
    // Radii as drawn: none negative, none above half the shorter side.
    static CornerRadii Clamped(CornerRadii radii, const QRectF &rect);
    // The path an outline of that width is stroked along, so the stroke stays inside the rect.
    static QPainterPath OutlinePath(ShapeType type, const QRectF &rect, CornerRadii radii, qreal width);
};

} // namespace relmap
