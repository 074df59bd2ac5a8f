#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

namespace relmap {

// The allowed width / height of a cut-out; the two ends may be given in either order.
struct AspectRange
{
    double min = 1, max = 1;

    static AspectRange Of(double a, double b);
    bool isFixed() const { return min == max; }
    double Clamp(double ratio) const;
};

// The cropper's geometry as plain functions. A selection is in picture pixels (origin at the top
// left, y down, as the picture's rows are stored on screen); the view shows the picture in a
// viewport whose local units run from its centre, y up.
namespace CropGeometry {

// The picture's own ratio brought into the range, as large as the picture holds, centred.
QRectF Centred(QSizeF picture, AspectRange range);
// Moved by delta, kept inside the picture.
QRectF Moved(QRectF selection, QPointF delta, QSizeF picture);

enum class Part { Outside, Inside, TopLeft, TopRight, BottomLeft, BottomRight };
// The corner `corner` dragged to `to` (picture pixels) while the opposite corner stays: the ratio is
// kept in range by growing the side that falls short, the sides are kept at least minSide, and the
// whole is shrunk (ratio kept) where it would leave the picture.
QRectF Resized(QRectF selection, Part corner, QPointF to, QSizeF picture, AspectRange range, double minSide);
// The whole pixels cut out: inside the picture, at least one pixel a side, the ratio in range.
QRect CutRect(QRectF selection, QSize picture, AspectRange range);

// What the viewport shows: `scale` viewport units per picture pixel, the picture point at its centre.
struct View
{
    double scale = 1;
    QPointF centre;
};
// The whole picture in the viewport.
View Fitted(QSizeF picture, QSizeF viewport);
// Zoomed by factor about a viewport point, which keeps showing the same picture point, between the
// fitted scale and maxZoom times it; then clamped.
View Zoomed(View view, double factor, QPointF about, QSizeF picture, QSizeF viewport, double maxZoom);
// Panned by a viewport-unit delta, then clamped.
View Panned(View view, QPointF delta, QSizeF picture, QSizeF viewport);
// Keeps the viewport filled by the picture along each side it is longer than the viewport, centred
// along a side it is shorter.
View Clamped(View view, QSizeF picture, QSizeF viewport);

QPointF ToViewport(const View &view, QPointF picturePoint);
QPointF ToPicture(const View &view, QPointF viewportPoint);
// The selection in viewport units (y up, so its top is the larger y).
QRectF SelectionInViewport(const View &view, QRectF selection);

// Which part of the selection a viewport point grabs: a corner within `reach` viewport units first.
Part HitPart(const View &view, QRectF selection, QPointF viewportPoint, double reach);

} // namespace CropGeometry

} // namespace relmap
