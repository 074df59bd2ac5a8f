#pragma once

#include <QPainter>
#include <QPixmap>

namespace relmap {

// Copies a drawing kept at the size shown onto the device, one pixel for one: no transform and no
// smoothing. Qt rounds the position to whole pixels either way, so the pixels are those of a smoothed
// blit, but an unsmoothed one takes the raster engine's direct path instead of its general one, which
// hands tall images to worker threads.
class DeviceBlit
{
public:
    explicit DeviceBlit(QPainter *painter) : m_painter(painter)
    {
        m_painter->save();
        m_painter->resetTransform();
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    ~DeviceBlit() { m_painter->restore(); }
    DeviceBlit(const DeviceBlit &) = delete;
    DeviceBlit &operator=(const DeviceBlit &) = delete;

    // A drawing kept at device size: draw(painter) paints through `painter`'s transform with the
    // device point `origin` at the pixmap's top left.
    template <typename DrawFn>
    static QPixmap Keep(const QPainter *painter, QSize size, QPointF origin, DrawFn draw)
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            p.setRenderHints(painter->renderHints());
            p.setTransform(painter->worldTransform() * QTransform::fromTranslate(-origin.x(), -origin.y()));
            draw(&p);
        }
        return pixmap;
    }

    void Draw(QPointF at, const QPixmap &pixmap) { m_painter->drawPixmap(at, pixmap); }
    void Draw(QPoint at, const QPixmap &pixmap, const QRect &part)
    {
        m_painter->drawPixmap(at + part.topLeft(), pixmap, part);
    }
    QPainter *painter() const { return m_painter; }

private:
    QPainter *m_painter;
};

} // namespace relmap
