#include "engine/InputCollector.h"

#include "engine/InputState.h"

#include <QGraphicsView>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWheelEvent>

namespace relmap {

InputCollector::InputCollector(QGraphicsView *view, InputState &state)
    : QObject(view), m_view(view), m_state(state)
{
    view->viewport()->installEventFilter(this);
}

QPointF InputCollector::toScreen(QPointF viewportPosition) const
{
    const QPointF scene = m_view->mapToScene(viewportPosition.toPoint());
    const qreal height = m_view->sceneRect().height();
    return {scene.x(), height - scene.y()};
}

bool InputCollector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        // Qt makes mouse events out of unhandled touches; the fingers are reported already.
        if (e->source() != Qt::MouseEventNotSynthesized)
            break;
        const QPointF at = toScreen(e->position());
        const int button = e->button() == Qt::LeftButton ? 0 : e->button() == Qt::RightButton ? 1 : 2;
        if (event->type() == QEvent::MouseMove)
            m_state.MouseMove(at);
        else if (event->type() == QEvent::MouseButtonRelease)
            m_state.MouseUp(button, at);
        else
            m_state.MouseDown(button, at);
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto *e = static_cast<QTouchEvent *>(event);
        for (const QEventPoint &p : e->points()) {
            const QPointF at = toScreen(p.position());
            if (event->type() == QEvent::TouchCancel || p.state() == QEventPoint::Released)
                m_state.TouchUp(p.id(), at);
            else if (p.state() == QEventPoint::Pressed)
                m_state.TouchDown(p.id(), at);
            else
                m_state.TouchMove(p.id(), at);
        }
        break;
    }
    case QEvent::Wheel: {
        auto *e = static_cast<QWheelEvent *>(event);
        const QPointF notches = QPointF(e->angleDelta()) / 120.0;
        m_state.MouseMove(toScreen(e->position()));
        if (e->modifiers() & Qt::ControlModifier)
            m_state.Pinch(0.1 * notches.y());
        else
            m_state.Scroll(notches);
        break;
    }
    case QEvent::NativeGesture: {
        auto *e = static_cast<QNativeGestureEvent *>(event);
        if (e->gestureType() == Qt::ZoomNativeGesture)
            m_state.Pinch(e->value());
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace relmap
