#pragma once

#include <QGraphicsView>

namespace relmap {

class Engine;

// The window onto the engine's screen: the whole screen scaled to fit, phone-shaped, antialiased,
// repainting only what changed. Its viewport feeds the engine's input.
class EngineView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit EngineView(Engine &engine, QWidget *parent = nullptr);

    // A window size with the screen's shape that fits on the desktop.
    QSize fittingWindowSize() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    Engine &m_engine;
};

} // namespace relmap
