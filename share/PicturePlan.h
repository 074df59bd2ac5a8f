#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace relmap {

// The arithmetic of the diagram picture, as the tile-by-tile capture of a phone defines it: how many
// screen tiles cover the canvas, the scale to picture pixels, the cut to the canvas and the trim to
// the nodes. Sizes are in screen pixels (cw x ch is Config::LocalCanvasSize), computed in single
// precision as the capture does, so the picture has exactly the size that procedure composes.
class PicturePlan
{
public:
    static constexpr float kMaxHeight = 4032;
    static constexpr float kMargin = 40;
    // Beyond these a picture is refused (diagram texts can ask for any canvas size).
    static constexpr int kMaxWidth = 16384;
    static constexpr qint64 kMaxPixels = 256LL * 1024 * 1024;

    struct Tiles
    {
        int xCount = 0, yCount = 0;
        QSize tile;   // one capture scaled to picture pixels
        QSize joined; // the captures side by side
    };

    // Screen pixels to picture pixels: at most 1, so the picture is at most 4032 pixels high.
    static float Times(float canvasHeight);
    // Times, lowered where the cut of the whole canvas would pass the width or pixel limit: a canvas
    // too large for one picture is pictured smaller rather than refused.
    static float FittingTimes(QSizeF canvas);
    static Tiles TileGrid(QSize screen, QSizeF canvas, float times);
    // The canvas cut out of the joined captures: its upper right part.
    static QSize CutSize(QSizeF canvas, float times);
    // The block of the cut picture (lower left origin, as the capture counts rows) that holds the
    // nodes plus the margin. Node rects are in screen pixels at zoom 1 from the canvas centre, y up.
    // None when no node lies on the canvas: there is nothing to trim to, and the whole cut stands.
    static std::optional<QRect> TrimBox(QSizeF canvas, float times, const std::vector<QRectF> &nodes);
    // Why a picture of this size is not made; empty when it is fine.
    static QString Refusal(QSize picture);
};

} // namespace relmap
