#pragma once

#include <QGraphicsView>

#include <memory>

namespace relmap {

class Engine;
class KeptWorld;

// The window onto the engine's screen: the whole screen scaled to fit, phone-shaped, antialiased,
// repainting only what changed. Its viewport feeds the engine's input.
class EngineView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit EngineView(Engine &engine, QWidget *parent = nullptr);
    ~EngineView() override;

    // A window size with the screen's shape that fits on the desktop.
    QSize fittingWindowSize() const;
    // While the window is portrait (no wider than three quarters of its height) the screen takes its
    // shape, keeping its width, and every screen lays out again; a wider window shows the last such
    // screen in its middle. Off: the screen keeps its size whatever the window's.
    void SetScreenFollowsWindow(bool follow);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Wheel and keys reach the scene as before, but never scroll the view itself: its scroll bars
    // follow the engine's view shift alone.
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A world preview: the kept drawing of the world, moved, under the screen's layers.
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fit();
    void followWindowShape();
    // Scrolls to the engine's view shift: the pixels are moved and only what they uncover painted.
    void followShift();
    void startScrolling();
    template <typename Handle> void keepingScroll(Handle handle);
    void followPreview();

    Engine &m_engine;
    QPointF m_origin;         // where the scene's origin falls in the viewport without a shift
    bool m_scrolling = false; // the view's own scene rect, with room to scroll, is set
    bool m_followsWindow = false;
    std::unique_ptr<KeptWorld> m_kept;
};

} // namespace relmap
