#pragma once

#include <QRectF>
#include <QTransform>

namespace relmap {

// Engine space is y-up; QPainter draws text and pictures y-down. An item that paints text or an image
// sets YUpFlip() as its transform and paints into YDownRect(rect) so the result stands upright over
// the same y-up rectangle.
inline QTransform YUpFlip()
{
    return QTransform::fromScale(1.0, -1.0);
}

inline QRectF YDownRect(const QRectF &yUp)
{
    return {yUp.x(), -yUp.y() - yUp.height(), yUp.width(), yUp.height()};
}

} // namespace relmap
