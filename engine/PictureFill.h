#pragma once

#include <QBrush>
#include <QPainterPath>

class QPainter;

namespace relmap {

// A path filled with a picture brush, for painters that take no picture fills (SVG files): the fill
// is drawn into a picture of pixelsPerUnit pixels per item unit (at most kMaxSide a side) over the
// path's bounds and placed where it belongs.
class PictureFill
{
public:
    static constexpr int kMaxSide = 4096;

    // Whether the painter takes no picture fills.
    static bool Needed(const QPainter *painter);
    static void Fill(QPainter *painter, const QPainterPath &path, const QBrush &brush, qreal pixelsPerUnit);
};

} // namespace relmap
