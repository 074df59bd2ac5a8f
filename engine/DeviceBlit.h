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
