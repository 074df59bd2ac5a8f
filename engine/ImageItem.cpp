/*
 * Paints a texture, or the plain tint when there is none, into a rect kept in y-up units; the
 * item's transform and YDownRect convert it for Qt's y-down painting. The setters store values and
 * ask for a repaint, and paint then chooses between a colour fill, a tiled brush and a single
 * picture. The bounds follow the full rect even when the picture is fitted inside it, so only
 * SetRect has to announce a geometry change.
 */
#include "engine/ImageItem.h"

#include "engine/PaintCull.h"
#include "engine/PictureFill.h"
#include "engine/YUpFlip.h"

#include <QPainter>

#include <cmath>

namespace relmap {

ImageItem::ImageItem(QGraphicsItem *parent) : QGraphicsItem(parent)
{
    setTransform(YUpFlip());
}

void ImageItem::SetRect(const QRectF &rect)
{
    if (rect == m_rect)
        return;
    prepareGeometryChange();
    m_rect = rect;
    update();
}

void ImageItem::SetTexture(TexturePtr texture, Color tint)
{
    m_tint = tint;
    m_pixmap.SetSource(std::move(texture), tint);
    update();
}

void ImageItem::SetPreserveAspect(bool preserve)
{
    if (preserve == m_preserveAspect)
        return;
    m_preserveAspect = preserve;
    update();
}

void ImageItem::SetTileSize(QSizeF tile)
{
    m_tile = tile;
    update();
}

QRectF ImageItem::drawnRect() const
{
    const QRectF r = m_rect.normalized();
    // A valid tile size switches fitting off, since tiles cover the whole rect.
    if (!m_preserveAspect || m_pixmap.isNull() || m_tile.isValid())
        return r;
    const auto &t = m_pixmap.texture();
    if (t->width() <= 0 || t->height() <= 0 || r.isEmpty())
        return r;
    QSizeF fitted(t->width(), t->height());
    // A 200 by 100 texture in a 100 by 100 rect becomes 100 by 50, with 25 units free above and
    // below.
    fitted.scale(r.size(), Qt::KeepAspectRatio);
    return {r.center().x() - fitted.width() / 2, r.center().y() - fitted.height() / 2, fitted.width(),
            fitted.height()};
}

QRectF ImageItem::boundingRect() const
{
    return YDownRect(m_rect.normalized());
}

void ImageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = YDownRect(m_rect.normalized());
    if (box.isEmpty())
        return;
    if (PaintCull::Skips(painter, box))
        return;
    if (m_pixmap.isNull()) {
        if (m_tint.a > 0)
            painter->fillRect(box, m_tint.toQColor());
        return;
    }
    if (m_tile.isValid() && !m_tile.isEmpty()) {
        const QPixmap &tile = m_pixmap.FullPixmap();
        // The brush's transform maps picture pixels to local units: a picture 64 pixels wide with
        // tiles 16 units wide is scaled by 0.25.
        QBrush brush(tile);
        // Tiles start at the rect's top-left corner.
        brush.setTransform(
            QTransform::fromScale(m_tile.width() / tile.width(), m_tile.height() / tile.height()) *
            QTransform::fromTranslate(box.left(), box.top()));
        // The root of the determinant is the average scale: a uniform zoom of 2 has determinant 4
        // and gives 2.
        if (PictureFill::Needed(painter)) {
            QPainterPath area;
            area.addRect(box);
            // The tiles at the size they are shown.
            PictureFill::Fill(painter, area, brush,
                              std::sqrt(std::abs(painter->worldTransform().determinant())));
            return;
        }
        painter->fillRect(box, brush);
        return;
    }
    const QRectF target = YDownRect(drawnRect());
    // A vector file keeps the picture at its own resolution, whatever size it is shown at.
    const QPixmap &pixmap = PaintCull::DrawsVectors(painter)
                                ? m_pixmap.FullPixmap()
                                : m_pixmap.PixmapFor(painter->worldTransform().mapRect(target).size());
    painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

} // namespace relmap
