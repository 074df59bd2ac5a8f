/*
 * Builds closed outlines that fill a given rect, in coordinates where larger y is higher. Path
 * draws the rectangle, ellipse and triangle directly and leaves the other forms to regular.
 */
#include "editor/ShapePath.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace relmap {

namespace {

// Points on the unit circle starting straight up, stretched over the rect.
QPolygonF regular(const QRectF &rect, int corners, double innerRatio = 0)
{
    // A star has an inner point after each tip: 5 corners make 10 points, the odd ones at the
    // inner ratio.
    const int points = innerRatio > 0 ? corners * 2 : corners;
    QPolygonF polygon;
    for (int i = 0; i < points; ++i) {
        const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * i / points;
        const double radius = (innerRatio > 0 && i % 2 == 1) ? innerRatio : 1.0;
        polygon << QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
    }
    // Fit the polygon's own bounds to the rect so it spans it whole.
    const QRectF bounds = polygon.boundingRect();
    for (QPointF &p : polygon)
        p = {rect.left() + (p.x() - bounds.left()) / bounds.width() * rect.width(),
             rect.top() + (p.y() - bounds.top()) / bounds.height() * rect.height()};
    return polygon;
}

} // namespace

QPainterPath ShapePath::Path(NodeShape::Kind kind, const QRectF &rect, qreal roundness)
{
    QPainterPath path;
    // Also keeps the clamp below valid, since its upper limit would be negative for a negative
    // size.
    if (rect.isEmpty())
        return path;
    using Kind = NodeShape::Kind;
    switch (kind) {
    case Kind::Rectangle: {
        // Limited to half the shorter side: in a 100 by 40 rect a roundness of 30 becomes 20.
        const qreal r = std::clamp<qreal>(roundness, 0, std::min(rect.width(), rect.height()) / 2);
        path.addRoundedRect(rect, r, r);
        break;
    }
    case Kind::Ellipse:
        path.addEllipse(rect);
        break;
    case Kind::Triangle:
        // The tip is at rect.bottom() because that is the larger y, which is up here.
        path.addPolygon(QPolygonF{{rect.center().x(), rect.bottom()}, rect.topRight(), rect.topLeft()});
        break;
    case Kind::Diamond:
        path.addPolygon(regular(rect, 4));
        break;
    case Kind::Pentagon:
        path.addPolygon(regular(rect, 5));
        break;
    case Kind::Hexagon:
        path.addPolygon(regular(rect, 6));
        break;
    case Kind::Star:
        path.addPolygon(regular(rect, 5, 0.45));
        break;
    }
    // addPolygon leaves its outline open, so the last edge is added here.
    path.closeSubpath();
    return path;
}

} // namespace relmap
