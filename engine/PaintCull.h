#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>

namespace relmap {

// Whether an item's bounds land wholly off the painted device. A view only paints what is exposed,
// but QGraphicsScene::render (captures, headless screens) hands every item to paint, so the items of
// a large diagram skip themselves here.
class PaintCull
{
public:
    static bool Skips(const QPainter *painter, const QRectF &bounds)
    {
        const QPaintDevice *device = painter->device();
        if (!device)
            return false;
        QRectF area(0, 0, device->width(), device->height());
        if (painter->hasClipping())
            area &= painter->clipBoundingRect().isEmpty()
                        ? area
                        : painter->worldTransform().mapRect(painter->clipBoundingRect());
        return !painter->worldTransform().mapRect(bounds).intersects(area);
    }

    // Whether the painter writes a vector file (PDF, SVG), where a drawing kept as pixels would lose
    // its shapes and its text.
    static bool DrawsVectors(const QPainter *painter)
    {
        const QPaintEngine *engine = painter->paintEngine();
        return engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::SVG ||
                          engine->type() == QPaintEngine::Picture);
    }
};

} // namespace relmap
