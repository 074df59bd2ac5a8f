#pragma once

#include <QImage>
#include <QRegion>

class QGraphicsItem;
class QPainter;
class QWidget;

namespace relmap {

// The window's last drawing of the world without the screen layers over it, so that a preview (a
// zoom under way) can show it moved while the change is made. It is taken as the view paints: an
// item drawn after every world item and before any layer copies the pixels just painted, so keeping
// it costs a copy of what a frame repaints and no drawing of its own.
class KeptWorld
{
public:
    KeptWorld(QGraphicsItem *worldRoot, const QWidget *viewport);
    ~KeptWorld();
    KeptWorld(const KeptWorld &) = delete;
    KeptWorld &operator=(const KeptWorld &) = delete;

    // Every pixel of the viewport kept since the last reset (a new size).
    bool complete() const { return !m_image.isNull() && m_missing.isEmpty(); }
    // Device pixels, its device pixel ratio that of the viewport. The pixels are kept with the scrolls
    // since the last call folded in, so that a scroll moves no pixels; this puts them in place once.
    const QImage &image();
    // The viewport's pixels moved by (dx, dy) logical pixels: the kept ones move alike, and what
    // they uncover is missing until painted.
    void Scroll(int dx, int dy);

private:
    class Tap;
    friend class Tap;
    void keep(QPainter *painter);
    // Calls f(viewport rect, where it starts in the image) for the up to four pieces the wrap of the
    // kept pixels cuts a viewport rect (device pixels) into.
    template <typename F> void pieces(const QRect &r, F f) const;

    Tap *m_tap = nullptr;
    const QWidget *m_viewport;
    QImage m_image;
    QRegion m_missing; // device pixels, in the viewport
    QPoint m_start;    // where the viewport's top left pixel is kept in the image (the image wraps)
};

} // namespace relmap
