#pragma once

#include <QObject>
#include <QPointF>

class QGraphicsView;

namespace relmap {

class InputState;

// Watches a view's viewport and reports its mouse, touch, wheel and pinch events to the input state
// in screen pixels (y up). It never consumes an event, so widgets in the scene get theirs as usual.
class InputCollector : public QObject
{
    Q_OBJECT

public:
    InputCollector(QGraphicsView *view, InputState &state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointF toScreen(QPointF viewportPosition) const;

    QGraphicsView *m_view;
    InputState &m_state;
};

} // namespace relmap
