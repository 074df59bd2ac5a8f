#include "engine/ImageItem.h"

#include "engine/PaintCull.h"
#include "engine/PictureFill.h"
#include "engine/YUpFlip.h"

#include <QGraphicsScene>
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
    if (m_edgeRepaints && scene() && !m_tile.isValid() && !m_preserveAspect && oneColour()) {
        // Qt's repaint of the old and the new bounds would cover the whole fill.
        const QRectF from = YDownRect(m_rect.normalized());
        m_rect = rect;
        repaintStrips(from, YDownRect(m_rect.normalized()));
        return;
    }
    prepareGeometryChange();
    m_rect = rect;
    update();
}

bool ImageItem::oneColour()
{
    if (m_pixmap.isNull())
        return true;
    const Texture2D *t = m_pixmap.texture().get();
    if (t != m_checkedTexture) {
        m_checkedTexture = t;
        // Only small pictures are looked at: a one-coloured fill is a tiny one stretched.
        const QImage &image = t->image();
        m_checkedOneColour = image.width() * image.height() <= 64 * 64 && !image.isNull();
        for (int y = 0; m_checkedOneColour && y < image.height(); ++y)
            for (int x = 0; m_checkedOneColour && x < image.width(); ++x)
                m_checkedOneColour = image.pixel(x, y) == image.pixel(0, 0);
    }
    return m_checkedOneColour;
}

void ImageItem::repaintStrips(const QRectF &from, const QRectF &to) const
{
    // Each pixel of a one-coloured fill depends on the edges it lies on only: a moved edge changes
    // the strip between its two places, over the length of both.
    const QRectF both = from | to;
    const QTransform toScene = sceneTransform();
    auto strip = [&](const QRectF &r) { scene()->update(toScene.mapRect(r).adjusted(-2, -2, 2, 2)); };
    if (from.left() != to.left())
        strip(QRectF(QPointF(std::min(from.left(), to.left()), both.top()),
                     QPointF(std::max(from.left(), to.left()), both.bottom())));
    if (from.right() != to.right())
        strip(QRectF(QPointF(std::min(from.right(), to.right()), both.top()),
                     QPointF(std::max(from.right(), to.right()), both.bottom())));
    if (from.top() != to.top())
        strip(QRectF(QPointF(both.left(), std::min(from.top(), to.top())),
                     QPointF(both.right(), std::max(from.top(), to.top()))));
    if (from.bottom() != to.bottom())
        strip(QRectF(QPointF(both.left(), std::min(from.bottom(), to.bottom())),
                     QPointF(both.right(), std::max(from.bottom(), to.bottom()))));
}

void ImageItem::SetTexture(TexturePtr texture, Color tint)
{
    // Set again with every sync of its graphic; the same picture must not repaint the whole rect.
    if (texture == m_pixmap.texture() && tint == m_tint)
        return;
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
        QBrush brush(tile);
        // Tiles start at the rect's top-left corner.
        brush.setTransform(
            QTransform::fromScale(m_tile.width() / tile.width(), m_tile.height() / tile.height()) *
            QTransform::fromTranslate(box.left(), box.top()));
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
    if (!PaintCull::DrawsVectors(painter) && painter->worldTransform().type() <= QTransform::TxScale &&
        oneColour()) {
        // One colour stretched: its own pixels tiled on the device are the very pixels a smoothed
        // stretch gives, without sampling the picture for each pixel of a fill as large as a group's.
        const QRectF device = painter->worldTransform().mapRect(target);
        const QPixmap &pixmap = m_pixmap.FullPixmap();
        painter->save();
        painter->resetTransform();
        painter->fillRect(device, QBrush(pixmap));
        painter->restore();
        return;
    }
    // A vector file keeps the picture at its own resolution, whatever size it is shown at.
    const QPixmap &pixmap = PaintCull::DrawsVectors(painter)
                                ? m_pixmap.FullPixmap()
                                : m_pixmap.PixmapFor(painter->worldTransform().mapRect(target).size());
    painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

} // namespace relmap
