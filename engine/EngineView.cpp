#include "engine/EngineView.h"

#include "engine/Engine.h"
#include "engine/InputCollector.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace relmap {

EngineView::EngineView(Engine &engine, QWidget *parent)
    : QGraphicsView(engine.scene(), parent), m_engine(engine)
{
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // Qt picks between the changed rects and their bounds; a drag that moves many lines and frames
    // repaints faster as one area than as hundreds of small ones.
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::black);
    // The view paints every exposed pixel itself (its black background first), so the viewport's own
    // background fill would only be painted over: a whole extra fill of the screen on every frame.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    new InputCollector(this, engine.input());
    connect(engine.scene(), &QGraphicsScene::sceneRectChanged, this, [this] { fit(); });
    resize(fittingWindowSize());
}

QSize EngineView::fittingWindowSize() const
{
    const QSize screen = m_engine.screenSize();
    const QScreen *desktop = QGuiApplication::primaryScreen();
    if (!desktop)
        return screen;
    const QSize room = desktop->availableGeometry().size() * 0.9;
    return screen.scaled(room.boundedTo(screen), Qt::KeepAspectRatio);
}

void EngineView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fit();
}

void EngineView::fit()
{
    // fitInView keeps a two-pixel margin, which would show the screen slightly shrunk and resample
    // every pixel of it; the screen fills the view exactly, bars only where the shapes differ.
    const QRectF scene = sceneRect();
    if (scene.isEmpty() || viewport()->width() <= 0 || viewport()->height() <= 0)
        return;
    const qreal scale = std::min(viewport()->width() / scene.width(), viewport()->height() / scene.height());
    setTransform(QTransform::fromScale(scale, scale));
    centerOn(scene.center());
}

} // namespace relmap
