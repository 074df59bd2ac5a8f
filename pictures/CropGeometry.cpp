/*
 * Computes a crop selection and the view it is shown in, without keeping any state. Selections
 * start from Centred(), change through Moved() and Resized(), and become whole pixels in
 * CutRect(). Views start from Fitted(), and both Zoomed() and Panned() end in Clamped().
 * ToViewport() and ToPicture() are inverses that join the two coordinate systems, flipping y
 * between them.
 */
#include "pictures/CropGeometry.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace relmap {

AspectRange AspectRange::Of(double a, double b)
{
    return {std::min(a, b), std::max(a, b)};
}

double AspectRange::Clamp(double ratio) const
{
    // std::clamp needs min <= max, which Of() ensures by sorting its arguments.
    return std::clamp(ratio, min, max);
}

namespace CropGeometry {

QRectF Centred(QSizeF picture, AspectRange range)
{
    if (picture.isEmpty())
        return {};
    // Full width is tried first, then full height if that is too tall: 400 x 300 with a fixed
    // ratio of 1 gives 400 x 400, then 300 x 300 at (50, 0).
    const double ratio = range.Clamp(picture.width() / picture.height());
    double w = picture.width(), h = w / ratio;
    if (h > picture.height()) {
        h = picture.height();
        w = h * ratio;
    }
    return {(picture.width() - w) / 2, (picture.height() - h) / 2, w, h};
}

QRectF Moved(QRectF selection, QPointF delta, QSizeF picture)
{
    QRectF r = selection.translated(delta);
    // The inner max keeps the clamp's upper bound from going negative when the selection is wider
    // than the picture; it then sits at 0.
    r.moveLeft(std::clamp(r.left(), 0.0, std::max(0.0, picture.width() - r.width())));
    r.moveTop(std::clamp(r.top(), 0.0, std::max(0.0, picture.height() - r.height())));
    return r;
}

QRectF Resized(QRectF selection, Part corner, QPointF to, QSizeF picture, AspectRange range, double minSide)
{
    const bool left = corner == Part::TopLeft || corner == Part::BottomLeft;
    const bool top = corner == Part::TopLeft || corner == Part::TopRight;
    if (corner == Part::Inside || corner == Part::Outside)
        return selection;
    // The corner opposite the one dragged stays where it is.
    const QPointF anchor(left ? selection.right() : selection.left(), top ? selection.bottom() : selection.top());
    // The signs make a drag away from the anchor positive, so one pulled past the anchor falls
    // back to minSide instead of flipping the selection.
    const double sx = left ? -1 : 1, sy = top ? -1 : 1;
    double w = std::max(minSide, sx * (to.x() - anchor.x()));
    double h = std::max(minSide, sy * (to.y() - anchor.y()));
    // For a range of 1 to 2, 300 x 100 grows to 300 x 150 and 50 x 100 to 100 x 100.
    if (w > h * range.max)
        h = w / range.max;
    else if (w < h * range.min)
        w = h * range.min;
    const double roomW = left ? anchor.x() : picture.width() - anchor.x();
    const double roomH = top ? anchor.y() : picture.height() - anchor.y();
    // One factor for both sides keeps the ratio; the picture's edge wins over minSide.
    const double shrink = std::min({1.0, roomW / w, roomH / h});
    w *= shrink;
    h *= shrink;
    return {left ? anchor.x() - w : anchor.x(), top ? anchor.y() - h : anchor.y(), w, h};
}

QRect CutRect(QRectF selection, QSize picture, AspectRange range)
{
    if (picture.isEmpty())
        return {};
    int w = std::clamp(int(std::lround(selection.width())), 1, picture.width());
    int h = std::clamp(int(std::lround(selection.height())), 1, picture.height());
    // Rounding can push the ratio out of range, so the side that is too long is cut: at a fixed
    // ratio of 1, 100.4 x 100.6 rounds to 100 x 101 and becomes 100 x 100.
    if (w > h * range.max) {
        w = std::max(1, int(std::floor(h * range.max)));
    } else if (w < h * range.min) {
        h = std::max(1, int(std::floor(w / range.min)));
    }
    const int x = std::clamp(int(std::lround(selection.left())), 0, picture.width() - w);
    const int y = std::clamp(int(std::lround(selection.top())), 0, picture.height() - h);
    return {x, y, w, h};
}

View Fitted(QSizeF picture, QSizeF viewport)
{
    if (picture.isEmpty() || viewport.isEmpty())
        return {1, {}};
    return {std::min(viewport.width() / picture.width(), viewport.height() / picture.height()),
            {picture.width() / 2, picture.height() / 2}};
}

View Clamped(View view, QSizeF picture, QSizeF viewport)
{
    auto along = [&](double centre, double length, double shown) {
        // Half the visible length in picture pixels: 400 units at scale 1 give 200, so a 1000
        // pixel side keeps its centre within 200 to 800.
        const double half = shown / view.scale / 2;
        return length <= 2 * half ? length / 2 : std::clamp(centre, half, length - half);
    };
    view.centre = {along(view.centre.x(), picture.width(), viewport.width()),
                   along(view.centre.y(), picture.height(), viewport.height())};
    return view;
}

View Zoomed(View view, double factor, QPointF about, QSizeF picture, QSizeF viewport, double maxZoom)
{
    const double fit = Fitted(picture, viewport).scale;
    // Must be taken before the scale changes, as the new centre is solved from it.
    const QPointF held = ToPicture(view, about);
    view.scale = std::clamp(view.scale * factor, fit, fit * maxZoom);
    view.centre = held - QPointF(about.x() / view.scale, -about.y() / view.scale);
    return Clamped(view, picture, viewport);
}

View Panned(View view, QPointF delta, QSizeF picture, QSizeF viewport)
{
    // The centre moves against the drag so that the picture follows it; y is negated because the
    // viewport's y points up.
    view.centre -= QPointF(delta.x() / view.scale, -delta.y() / view.scale);
    return Clamped(view, picture, viewport);
}

QPointF ToViewport(const View &view, QPointF p)
{
    return {(p.x() - view.centre.x()) * view.scale, -(p.y() - view.centre.y()) * view.scale};
}

QPointF ToPicture(const View &view, QPointF v)
{
    return {view.centre.x() + v.x() / view.scale, view.centre.y() - v.y() / view.scale};
}

QRectF SelectionInViewport(const View &view, QRectF selection)
{
    // The y flip gives the rectangle a negative height, which normalized() turns positive.
    return QRectF(ToViewport(view, selection.topLeft()), ToViewport(view, selection.bottomRight())).normalized();
}

Part HitPart(const View &view, QRectF selection, QPointF v, double reach)
{
    const std::pair<Part, QPointF> corners[] = {{Part::TopLeft, selection.topLeft()},
                                                {Part::TopRight, selection.topRight()},
                                                {Part::BottomLeft, selection.bottomLeft()},
                                                {Part::BottomRight, selection.bottomRight()}};
    Part best = Part::Outside;
    // Distances are in viewport units, so the grab size is the same at any zoom.
    double nearest = reach;
    for (const auto &[part, corner] : corners) {
        const double d = QLineF(ToViewport(view, corner), v).length();
        if (d <= nearest) {
            nearest = d;
            best = part;
        }
    }
    if (best != Part::Outside)
        return best;
    return selection.contains(ToPicture(view, v)) ? Part::Inside : Part::Outside;
}

} // namespace CropGeometry

} // namespace relmap
