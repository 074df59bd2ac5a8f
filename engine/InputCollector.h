#pragma once

#include <QEvent>
#include <QObject>
#include <QPointF>

#include <optional>

class QGraphicsView;
class QWidget;

namespace relmap {

class InputState;

// Watches a view's viewport and reports its mouse, touch, wheel and pinch events to the input state
// in screen pixels (y up). Mouse and wheel events go on to the view as usual. Touch events are taken
// (Qt sends the later fingers and moves only to a widget that takes the first), and the first finger
// is replayed to the view as left-button mouse events, so widgets in the scene still get taps.
class InputCollector : public QObject
{
    Q_OBJECT

public:
    InputCollector(QGraphicsView *view, InputState &state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointF toScreen(QPointF viewportPosition) const;
    void clickFor(QEvent::Type type, QPointF local, QPointF global);

    QGraphicsView *m_view;
    QWidget *m_viewport;
    InputState &m_state;
    bool m_mouseHeld = false;
    bool m_synthesizing = false;
    std::optional<int> m_primaryFinger;
};

} // namespace relmap
