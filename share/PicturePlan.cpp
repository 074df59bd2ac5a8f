/*
 * Does the arithmetic that turns a canvas size and node rectangles into the size and crop of a
 * picture. FittingTimes picks the scale, CutSize applies it and Refusal checks the outcome;
 * TrimBox then needs the same scale to find the part worth keeping. All of it works on its
 * arguments alone, apart from the localized refusal messages.
 */
#include "share/PicturePlan.h"

#include "platform/Localization.h"

#include <algorithm>
#include <cmath>

namespace relmap {

float PicturePlan::Times(float canvasHeight)
{
    // Written as a negation so that NaN is caught along with zero and negative heights.
    if (!(canvasHeight > 0))
        return 1;
    const float times = kMaxHeight / canvasHeight;
    // A canvas 8064 high gives 0.5, and one of 2000 stays at 1 and is not enlarged.
    return times >= 1 ? 1 : times;
}

PicturePlan::Tiles PicturePlan::TileGrid(QSize screen, QSizeF canvas, float times)
{
    Tiles t;
    if (screen.isEmpty())
        return t;
    const float cw = float(canvas.width()), ch = float(canvas.height());
    // A started tile counts as a whole one: a canvas 2500 wide on a screen of 1000 takes 3.
    t.xCount = int(std::ceil(cw / float(screen.width())));
    t.yCount = int(std::ceil(ch / float(screen.height())));
    t.tile =
        QSize(int(std::ceil(times * float(screen.width()))), int(std::ceil(times * float(screen.height()))));
    t.joined = QSize(t.tile.width() * t.xCount, t.tile.height() * t.yCount);
    return t;
}

float PicturePlan::FittingTimes(QSizeF canvas)
{
    float times = Times(float(canvas.height()));
    const float w = float(canvas.width()), h = float(canvas.height());
    if (!(w > 0) || !(h > 0))
        return times;
    times = std::min(times, float(kMaxWidth) / w);
    // The area shrinks with the square of the scale, hence the root. CutSize rounds up and can
    // still pass a limit, so the loop shaves off a thousandth at a time, for at most 64 steps, and
    // gives up on an empty cut.
    times = std::min(times, std::sqrt(float(kMaxPixels) / w / h));
    // The cut rounds up: a pixel over, a little less.
    for (int i = 0; i < 64 && !Refusal(CutSize(canvas, times)).isEmpty() && !CutSize(canvas, times).isEmpty(); ++i)
        times *= 0.999f;
    return times;
}

QSize PicturePlan::CutSize(QSizeF canvas, float times)
{
    const float w = float(canvas.width()) * times;
    const float h = float(canvas.height()) * times;
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

std::optional<QRect> PicturePlan::TrimBox(QSizeF canvas, float times, const std::vector<QRectF> &nodes)
{
    float minX = 999999, maxX = -999999, minY = 999999, maxY = -999999;
    for (const QRectF &r : nodes) {
        minX = std::min(minX, float(r.left()));
        maxX = std::max(maxX, float(r.right()));
        minY = std::min(minY, float(r.top()));
        maxY = std::max(maxY, float(r.bottom()));
    }
    minX *= times;
    maxX *= times;
    minY *= times;
    maxY *= times;
    const float m = kMargin * times;
    // "Whole part" truncates toward zero, as a cast does.
    const int tw = int(float(canvas.width()) * times);
    // With a canvas of 1000 x 800 at scale 1, the halves are 500 and 400. A node from -100 to 100
    // across and -50 to 50 up grows by the margin to 140 and 90 each way, which gives a box at
    // (360, 310) of 280 x 180.
    const int th = int(float(canvas.height()) * times);
    const int halfW = tw / 2, halfH = th / 2;
    // The text clamps each side on its outer edge only; nodes wholly off the canvas would then give a
    // box of negative size. Clamped on both edges, such a box is empty instead.
    const float left = std::clamp(minX - m, float(-halfW), float(halfW));
    const float right = std::clamp(maxX + m, float(-halfW), float(halfW));
    const float bottom = std::clamp(minY - m, float(-halfH), float(halfH));
    const float top = std::clamp(maxY + m, float(-halfH), float(halfH));
    const int width = int(right) - int(left);
    const int height = int(top) - int(bottom);
    if (nodes.empty() || width <= 0 || height <= 0)
        return std::nullopt;
    // Adding the halves moves the origin from the canvas centre to its lower left corner.
    return QRect(int(left) + halfW, int(bottom) + halfH, width, height);
}

QString PicturePlan::Refusal(QSize picture)
{
    // The product is taken in 64 bits because two large sides could overflow an int.
    if (picture.width() > kMaxWidth || qint64(picture.width()) * picture.height() > kMaxPixels)
        return Localization::Text(QStringLiteral("ErrorPictureTooLarge"))
            .arg(picture.width())
            .arg(picture.height());
    if (picture.isEmpty())
        return Localization::Text(QStringLiteral("ErrorPictureEmpty"));
    return {};
}

} // namespace relmap
