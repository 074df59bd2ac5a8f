#include "engine/EngineView.h"

#include "engine/Engine.h"
#include "engine/InputCollector.h"
#include "engine/KeptWorld.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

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
    connect(&engine, &Engine::viewShiftChanged, this, [this] { followShift(); });
    m_kept = std::make_unique<KeptWorld>(engine.worldRoot(), viewport());
    connect(&engine, &Engine::worldPreviewChanged, this, [this] { followPreview(); });
    resize(fittingWindowSize());
}

EngineView::~EngineView() = default;

void EngineView::followPreview()
{
    // Without a whole drawing to show, the change is made at once, as without a preview.
    if (m_engine.previewsWorld() && !m_kept->complete())
        QMetaObject::invokeMethod(this, [this] { m_engine.SettleWorldPreview(); }, Qt::QueuedConnection);
    viewport()->update();
}

void EngineView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // During a preview the viewport shows the preview, not the world, and is repainted whole.
    if (!m_engine.previewsWorld())
        m_kept->Scroll(dx, dy);
}

void EngineView::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawBackground(painter, rect);
    if (!m_engine.previewsWorld() || !m_kept->complete())
        return;
    // Screen pixels (y down) to the viewport's: the screen is scaled to fit and stays put in the
    // viewport whatever the view shift.
    const qreal scale = transform().m11();
    const QTransform screenToViewport(scale, 0, 0, scale, m_origin.x(), m_origin.y());
    painter->save();
    painter->setWorldTransform(screenToViewport.inverted() * m_engine.worldPreview() * screenToViewport);
    // Shown for a few frames while the exact drawing is made: speed over smoothness.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QPointF(0, 0), m_kept->image());
    painter->restore();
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

void EngineView::SetScreenFollowsWindow(bool follow)
{
    m_followsWindow = follow;
    if (follow)
        followWindowShape();
}

void EngineView::followWindowShape()
{
    const QSize window = viewport()->size();
    if (!m_followsWindow || window.isEmpty() || window.width() * 4 > window.height() * 3)
        return;
    const QSize screen = m_engine.screenSize();
    // A window of the screen's shape, to within the rounding of its whole pixels (the first window,
    // one a script's resize made), leaves the screen exact.
    if (std::abs(double(window.width()) * screen.height() / screen.width() - window.height()) < 2.0)
        return;
    // A strip far taller than any phone gets the tallest phone's screen, letterboxed.
    constexpr double kTallest = 4.0;
    const double height =
        std::min(double(screen.width()) * window.height() / window.width(), kTallest * screen.width());
    if (std::lround(height) == screen.height())
        return;
    m_engine.SetScreenSize({screen.width(), int(std::lround(height))});
}

void EngineView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    followWindowShape();
    fit();
}

template <typename Handle> void EngineView::keepingScroll(Handle handle)
{
    QScrollBar *bars[] = {horizontalScrollBar(), verticalScrollBar()};
    const int values[] = {bars[0]->value(), bars[1]->value()};
    for (QScrollBar *bar : bars)
        bar->blockSignals(true);
    handle();
    for (int i = 0; i < 2; ++i) {
        bars[i]->setValue(values[i]);
        bars[i]->blockSignals(false);
    }
}

void EngineView::wheelEvent(QWheelEvent *event)
{
    keepingScroll([&] { QGraphicsView::wheelEvent(event); });
}

void EngineView::keyPressEvent(QKeyEvent *event)
{
    keepingScroll([&] { QGraphicsView::keyPressEvent(event); });
}

void EngineView::fit()
{
    // fitInView keeps a two-pixel margin, which would show the screen slightly shrunk and resample
    // every pixel of it; the screen fills the view exactly, bars only where the shapes differ.
    const QRectF scene = m_engine.scene()->sceneRect();
    if (scene.isEmpty() || viewport()->width() <= 0 || viewport()->height() <= 0)
        return;
    if (m_scrolling) {
        m_scrolling = false;
        setSceneRect(QRectF());
    }
    const qreal scale = std::min(viewport()->width() / scene.width(), viewport()->height() / scene.height());
    setTransform(QTransform::fromScale(scale, scale));
    centerOn(scene.center());
    m_origin = viewportTransform().map(QPointF());
    // Where the screen lands on whole pixels the scroll bars can place it exactly as the centring
    // does: the view scrolls from the start, so the first pan moves pixels instead of switching the
    // scene rect and repainting the whole screen.
    if (m_origin == QPointF(qRound(m_origin.x()), qRound(m_origin.y())))
        startScrolling();
    followShift();
}

void EngineView::startScrolling()
{
    if (m_scrolling)
        return;
    m_scrolling = true;
    // Room to scroll far past any canvas either way; the scene's own rect stays the screen.
    constexpr qreal kRoom = 1e6;
    setSceneRect(m_engine.scene()->sceneRect().adjusted(-kRoom, -kRoom, kRoom, kRoom));
}

void EngineView::followShift()
{
    const QPointF shift = m_engine.viewShift();
    const bool whole = m_origin == QPointF(qRound(m_origin.x()), qRound(m_origin.y()));
    if (shift.isNull() && !whole) {
        if (m_scrolling)
            fit();
        return;
    }
    startScrolling();
    // A viewport pixel x shows scene x at (x + scroll) / scale: the scene's origin goes to where it
    // was without a shift, moved by the shift (whole pixels: the pixels are moved as they are).
    const qreal scale = transform().m11();
    horizontalScrollBar()->setValue(qRound(-m_origin.x() - shift.x() * scale));
    verticalScrollBar()->setValue(qRound(-m_origin.y() - shift.y() * scale));
}

} // namespace relmap
