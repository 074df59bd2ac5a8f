#include "engine/KeptWorld.h"

#include <QGraphicsItem>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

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
    delete m_tap;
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
    const QTransform toDevice = painter->worldTransform().inverted() * painter->deviceTransform();
    const QRect onDevice = toDevice.mapRect(QRectF(m_viewport->rect())).toAlignedRect() & painted.rect();
    if (onDevice.isEmpty())
        return;
    if (m_image.size() != onDevice.size() || m_image.format() != painted.format()) {
        m_image = QImage(onDevice.size(), painted.format());
        m_image.setDevicePixelRatio(painted.devicePixelRatio());
        m_missing = QRegion(m_image.rect());
    }
    QRegion exposed = engine->systemClip();
    if (exposed.isEmpty())
        exposed = onDevice;
    exposed &= onDevice;
    const int bytes = m_image.depth() / 8;
    for (const QRect &r : exposed) {
        const QRect to = r.translated(-onDevice.topLeft());
        for (int y = 0; y < r.height(); ++y)
            std::memcpy(m_image.scanLine(to.y() + y) + to.x() * bytes, painted.constScanLine(r.y() + y) + r.x() * bytes,
                        size_t(r.width()) * bytes);
    }
    m_missing -= exposed.translated(-onDevice.topLeft());
}

void KeptWorld::Scroll(int dx, int dy)
{
    if (m_image.isNull() || (dx == 0 && dy == 0))
        return;
    const qreal ratio = m_image.devicePixelRatio();
    const int x = qRound(dx * ratio), y = qRound(dy * ratio);
    const QRect all = m_image.rect();
    const QRect kept = all & all.translated(x, y);
    const int bytes = m_image.depth() / 8;
    // Rows in the order that reads each before it is written over.
    if (!kept.isEmpty()) {
        const int rows = kept.height(), width = kept.width() * bytes;
        for (int i = 0; i < rows; ++i) {
            const int row = y > 0 ? kept.bottom() - i : kept.top() + i;
            std::memmove(m_image.scanLine(row) + kept.x() * bytes, m_image.constScanLine(row - y) + (kept.x() - x) * bytes,
                         size_t(width));
        }
    }
    m_missing = m_missing.translated(x, y) | (QRegion(all) - kept);
    m_missing &= all;
}

} // namespace relmap
