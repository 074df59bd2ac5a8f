/*
 * Builds the outlines of the shape presets as painter paths, without keeping any state. Path()
 * normalises the rect and then picks a route: rectangles get clamped radii and cubic corners,
 * ellipses come from Qt, and the other presets start as points around the origin that fitted()
 * stretches onto the rect. OutlinePath() runs the same route on a smaller rect.
 */
#include "engine/ShapeGeometry.h"

#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace relmap {

namespace {

// Cubic handle length that approximates a quarter circle.
constexpr qreal kKappa = 0.5522847498;

// Runs from the bottom edge through the right, top and left edges. The radii must already be
// clamped, or two corners on one side would overlap.
QPainterPath roundedRect(const QRectF &r, const CornerRadii &c)
{
    // y-up: r.top() is the bottom edge, r.bottom() the top edge.
    const qreal l = r.left(), ri = r.right(), b = r.top(), t = r.bottom();
    QPainterPath p;
    p.moveTo(l + c.bottomLeft, b);
    p.lineTo(ri - c.bottomRight, b);
    // With a zero radius the two edge lines already meet in the corner, so no curve is added.
    // Otherwise the handles sit radius * (1 - kKappa) from the corner, about 4.48 for a radius of
    // 10.
    if (c.bottomRight > 0)
        p.cubicTo(ri - c.bottomRight * (1 - kKappa), b, ri, b + c.bottomRight * (1 - kKappa), ri,
                  b + c.bottomRight);
    p.lineTo(ri, t - c.topRight);
    if (c.topRight > 0)
        p.cubicTo(ri, t - c.topRight * (1 - kKappa), ri - c.topRight * (1 - kKappa), t, ri - c.topRight, t);
    p.lineTo(l + c.topLeft, t);
    if (c.topLeft > 0)
        p.cubicTo(l + c.topLeft * (1 - kKappa), t, l, t - c.topLeft * (1 - kKappa), l, t - c.topLeft);
    p.lineTo(l, b + c.bottomLeft);
    if (c.bottomLeft > 0)
        p.cubicTo(l, b + c.bottomLeft * (1 - kKappa), l + c.bottomLeft * (1 - kKappa), b, l + c.bottomLeft,
                  b);
    p.closeSubpath();
    return p;
}

// Points on the unit circle (y up), then stretched so their bounds fill the rect.
QPainterPath fitted(std::vector<QPointF> points, const QRectF &r)
{
    // Needs at least one point, and points that differ in both x and y, since both spans are
    // divisors below.
    qreal minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (const QPointF &q : points) {
        minX = std::min(minX, q.x());
        maxX = std::max(maxX, q.x());
        minY = std::min(minY, q.y());
        maxY = std::max(maxY, q.y());
    }
    QPolygonF polygon;
    // Each axis is scaled on its own. A pentagon's y runs from -0.809 to 1, so its second point at
    // 0.309 lands at about 0.618 of the height.
    for (const QPointF &q : points)
        polygon << QPointF(r.left() + (q.x() - minX) / (maxX - minX) * r.width(),
                           r.top() + (q.y() - minY) / (maxY - minY) * r.height());
    QPainterPath p;
    p.addPolygon(polygon);
    p.closeSubpath();
    return p;
}

// Starting at 90 puts a corner at the top; starting at 0 puts a hexagon's corners at the far left
// and right.
std::vector<QPointF> regular(int sides, qreal startDegrees)
{
    std::vector<QPointF> points;
    for (int i = 0; i < sides; ++i) {
        const qreal a = qDegreesToRadians(startDegrees - 360.0 * i / sides);
        points.emplace_back(std::cos(a), std::sin(a));
    }
    return points;
}

std::vector<QPointF> star()
{
    // The inner radius of a regular five-pointed star, so opposite points line up.
    const qreal inner = std::sin(qDegreesToRadians(18.0)) / std::sin(qDegreesToRadians(126.0));
    std::vector<QPointF> points;
    // Even steps are tips and odd steps are notches at about 0.382 of the radius, 36 degrees
    // apart.
    for (int i = 0; i < 10; ++i) {
        const qreal a = qDegreesToRadians(90.0 - 36.0 * i);
        const qreal radius = i % 2 ? inner : 1.0;
        points.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return points;
}

} // namespace

CornerRadii ShapeGeometry::Clamped(CornerRadii radii, const QRectF &rect)
{
    // A 100 x 40 rect allows at most 20, so a radius of 30 becomes 20. The floor of 0 keeps the
    // bounds of std::clamp in order for a rect with negative sides.
    const qreal limit = std::max<qreal>(0, std::min(rect.width(), rect.height()) / 2);
    auto clamp = [limit](qreal v) { return std::clamp<qreal>(v, 0, limit); };
    return {clamp(radii.topLeft), clamp(radii.topRight), clamp(radii.bottomRight), clamp(radii.bottomLeft)};
}

QPainterPath ShapeGeometry::Path(ShapeType type, const QRectF &rect, CornerRadii radii)
{
    const QRectF r = rect.normalized();
    if (r.isEmpty())
        return {};
    switch (type) {
    case ShapeType::Rectangle:
        return roundedRect(r, Clamped(radii, r));
    case ShapeType::Ellipse: {
        QPainterPath p;
        p.addEllipse(r);
        return p;
    }
    case ShapeType::Triangle:
        return fitted({{-1, -1}, {1, -1}, {0, 1}}, r);
    case ShapeType::Diamond:
        return fitted(regular(4, 90), r);
    case ShapeType::Pentagon:
        return fitted(regular(5, 90), r);
    case ShapeType::Hexagon:
        return fitted(regular(6, 0), r);
    case ShapeType::Star:
        return fitted(star(), r);
    }
    return {};
}

QPainterPath ShapeGeometry::OutlinePath(ShapeType type, const QRectF &rect, CornerRadii radii, qreal width)
{
    // A stroke reaches half its width to either side of its path. With width 4 and radius 10 the
    // path is inset by 2 with radius 8; radii that fall below zero are raised to 0 by Path().
    const qreal h = width / 2;
    const QRectF inner = rect.normalized().adjusted(h, h, -h, -h);
    return Path(type, inner,
                {radii.topLeft - h, radii.topRight - h, radii.bottomRight - h, radii.bottomLeft - h});
}

} // namespace relmap
