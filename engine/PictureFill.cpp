/*
 * Paints the brush into a transparent image the size of the path's bounds, then draws that image
 * in place of the fill.
 */
#include "engine/PictureFill.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace relmap {

bool PictureFill::Needed(const QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    return engine && engine->type() == QPaintEngine::SVG;
}

void PictureFill::Fill(QPainter *painter, const QPainterPath &path, const QBrush &brush, qreal pixelsPerUnit)
{
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty() || !(pixelsPerUnit > 0))
        return;
    // Too large a picture loses resolution, not area: 8192 by 100 units at 1 pixel per unit drops
    // to 0.5, giving 4096 by 50 pixels.
    const qreal longest = std::max(bounds.width(), bounds.height()) * pixelsPerUnit;
    if (longest > kMaxSide)
        pixelsPerUnit *= kMaxSide / longest;
    const QSize size(std::max(1, int(std::ceil(bounds.width() * pixelsPerUnit))),
                     std::max(1, int(std::ceil(bounds.height() * pixelsPerUnit))));
    QImage filled(size, QImage::Format_ARGB32_Premultiplied);
    filled.fill(Qt::transparent);
    QPainter p(&filled);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Scaling by the rounded-up size makes the path's bounds fill the image exactly.
    p.scale(size.width() / bounds.width(), size.height() / bounds.height());
    p.translate(-bounds.topLeft());
    p.fillPath(path, brush);
    p.end();
    painter->drawImage(bounds, filled);
}

} // namespace relmap
