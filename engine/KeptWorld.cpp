/*
 * Copies the world's pixels out of the window's raster surface during a paint, into an image that
 * wraps at its edges. The Tap item calls keep, which copies the exposed part and takes it off
 * m_missing. Scroll copies nothing: it shifts the origin m_start and marks what was uncovered as
 * missing. Viewport pixel p lies at (p + m_start) modulo the image size until image() lays the
 * pixels out straight.
 */
#include "engine/KeptWorld.h"

#include <QGraphicsItem>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <limits>

namespace relmap {

class KeptWorld::Tap : public QGraphicsItem
{
public:
    enum { Type = UserType + 40 };

    Tap(KeptWorld &owner, QGraphicsItem *parent) : QGraphicsItem(parent), m_owner(owner)
    {
        // Above every root object of the world, which are stacked from 0 up.
        setZValue(std::numeric_limits<qreal>::max());
    }
    int type() const override { return Type; }
    // Reached by every repaint of the window, hit by nothing.
    QRectF boundingRect() const override { return {-1e7, -1e7, 2e7, 2e7}; }
    QPainterPath shape() const override { return {}; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget) override
    {
        // A render to another target passes a different widget or none, and its pixels must not
        // mix with the window's.
        if (widget == m_owner.m_viewport)
            m_owner.keep(painter);
    }

private:
    KeptWorld &m_owner;
};

KeptWorld::KeptWorld(QGraphicsItem *worldRoot, const QWidget *viewport)
    : m_tap(new Tap(*this, worldRoot)), m_viewport(viewport)
{
}

KeptWorld::~KeptWorld()
{
    // The world root would delete the tap as its child, so this object must go before the root
    // does.
    delete m_tap;
}

// Needs a non-null image and a rect inside it. With width 100 and m_start.x 30, a rect at x 60, 20
// wide, starts at image column 90: its first 10 columns are read there, the other 10 from column
// 0.
template <typename F> void KeptWorld::pieces(const QRect &r, F f) const
{
    const int w = m_image.width(), h = m_image.height();
    const int x0 = (r.x() + m_start.x()) % w, y0 = (r.y() + m_start.y()) % h;
    const int wide = std::min(r.width(), w - x0), high = std::min(r.height(), h - y0);
    f(QRect(r.x(), r.y(), wide, high), QPoint(x0, y0));
    if (wide < r.width())
        f(QRect(r.x() + wide, r.y(), r.width() - wide, high), QPoint(0, y0));
    if (high < r.height()) {
        f(QRect(r.x(), r.y() + high, wide, r.height() - high), QPoint(x0, 0));
        if (wide < r.width())
            f(QRect(r.x() + wide, r.y() + high, r.width() - wide, r.height() - high), QPoint(0, 0));
    }
}

void KeptWorld::keep(QPainter *painter)
{
    QPaintEngine *engine = painter->paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    // Only raster pixels can be read back as they are painted (a window on OpenGL is never kept, and
    // its previews are made at once).
    if (!device || device->devType() != QInternal::Image)
        return;
    const QImage &painted = *static_cast<QImage *>(device);
    // Taking the item's world transform back out leaves the step from logical viewport coordinates
    // to device pixels, with the pixel ratio and the viewport's offset in the surface.
    const QTransform toDevice = painter->worldTransform().inverted() * painter->deviceTransform();
    const QRect onDevice = toDevice.mapRect(QRectF(m_viewport->rect())).toAlignedRect() & painted.rect();
    if (onDevice.isEmpty())
        return;
    // Rows are copied byte for byte, so size and format must match; otherwise the store starts
    // over with everything missing.
    if (m_image.size() != onDevice.size() || m_image.format() != painted.format()) {
        m_image = QImage(onDevice.size(), painted.format());
        m_image.setDevicePixelRatio(painted.devicePixelRatio());
        m_missing = QRegion(m_image.rect());
        m_start = QPoint();
    }
    // Just the clipped region was painted anew; outside it the surface may still show the layers
    // over the world. An empty clip means no limit.
    QRegion exposed = engine->systemClip();
    if (exposed.isEmpty())
        exposed = onDevice;
    exposed &= onDevice;
    const int bytes = m_image.depth() / 8;
    for (const QRect &r : exposed)
        pieces(r.translated(-onDevice.topLeft()), [&](const QRect &in, QPoint at) {
            const QPoint from = in.topLeft() + onDevice.topLeft();
            for (int y = 0; y < in.height(); ++y)
                std::memcpy(m_image.scanLine(at.y() + y) + at.x() * bytes,
                            painted.constScanLine(from.y() + y) + from.x() * bytes, size_t(in.width()) * bytes);
        });
    m_missing -= exposed.translated(-onDevice.topLeft());
}

void KeptWorld::Scroll(int dx, int dy)
{
    if (m_image.isNull() || (dx == 0 && dy == 0))
        return;
    const qreal ratio = m_image.devicePixelRatio();
    const int x = qRound(dx * ratio), y = qRound(dy * ratio);
    const QRect all = m_image.rect();
    // Viewport pixel p now shows what p - (x, y) showed: the same kept pixels, read from further back.
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    // wrap keeps the origin from going negative: with width 100, origin 0 and x 30, -30 becomes
    // 70, and viewport column 30 reads image column 0.
    m_start = QPoint(wrap(m_start.x() - x, all.width()), wrap(m_start.y() - y, all.height()));
    // Gaps move with the pixels, and the uncovered strip joins them, here columns 0 to 29. A
    // scroll past the full size leaves everything missing.
    m_missing = (m_missing.translated(x, y) | (QRegion(all) - all.translated(x, y))) & all;
}

const QImage &KeptWorld::image()
{
    // A zero origin means the pixels are already in place, so repeated calls copy nothing. Missing
    // pixels are moved along as they are; complete() tells whether there are any.
    if (!m_image.isNull() && !m_start.isNull()) {
        QImage placed(m_image.size(), m_image.format());
        placed.setDevicePixelRatio(m_image.devicePixelRatio());
        const int bytes = m_image.depth() / 8;
        pieces(m_image.rect(), [&](const QRect &in, QPoint at) {
            for (int y = 0; y < in.height(); ++y)
                std::memcpy(placed.scanLine(in.y() + y) + in.x() * bytes,
                            m_image.constScanLine(at.y() + y) + at.x() * bytes, size_t(in.width()) * bytes);
        });
        m_image = std::move(placed);
        m_start = QPoint();
    }
    return m_image;
}

} // namespace relmap
