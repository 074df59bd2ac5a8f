/*
 * Turns the Qt events of one graphics view into raw reports for an input state, which applies them
 * at its next BeginFrame. One event filter sits on the view, for keys, and on its viewport, for
 * pointers; positions go through toScreen before they are reported. Touch events stop here, while
 * the others travel on to the view. The first finger comes back through the same filter as a mouse
 * event, with m_synthesizing set so that it isn't reported twice.
 */
#include "engine/InputCollector.h"

#include "engine/Engine.h"
#include "engine/InputState.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWheelEvent>

namespace relmap {

// The view is the QObject parent and so deletes the collector; state is held by reference and must
// outlive it.
InputCollector::InputCollector(QGraphicsView *view, InputState &state)
    : QObject(view), m_view(view), m_viewport(view->viewport()), m_state(state)
{
    m_viewport->installEventFilter(this);
    // Keys reach the view itself, or pass up to it from the viewport.
    view->installEventFilter(this);
}

QPointF InputCollector::toScreen(QPointF viewportPosition) const
{
    const QPointF scene = m_view->viewportTransform().inverted().map(viewportPosition);
    if (const Engine *engine = Engine::current())
        return engine->ScreenOfScene(scene);
    // With no current engine only y is flipped: in a scene 600 high, y 100 becomes 500.
    return {scene.x(), m_view->sceneRect().height() - scene.y()};
}

void InputCollector::clickFor(QEvent::Type type, QPointF local, QPointF global)
{
    const bool press = type == QEvent::MouseButtonPress;
    const bool release = type == QEvent::MouseButtonRelease;
    // Qt's button is the one that changed, none for a move; buttons is the state after the event,
    // so a release holds none.
    QMouseEvent mouse(type, local, local, global, press || release ? Qt::LeftButton : Qt::NoButton,
                      release ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent runs eventFilter before it returns, so the flag covers just this event. A
    // hand-made event has the source MouseEventNotSynthesized, so the source alone wouldn't give
    // it away.
    m_synthesizing = true;
    QCoreApplication::sendEvent(m_viewport, &mouse);
    m_synthesizing = false;
}

bool InputCollector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        // A text input in the scene keeps its own keys (its own undo among them).
        const QGraphicsScene *scene = m_view->scene();
        if (!scene || !scene->focusItem()) {
            const auto *e = static_cast<QKeyEvent *>(event);
            // GetKeyDown compares modifiers exactly; with KeypadModifier left in, a keypad key
            // wouldn't match a plain one.
            m_state.KeyPress(QKeyCombination(e->modifiers() & ~Qt::KeypadModifier, Qt::Key(e->key())));
        }
        return false;
    }
    // Compared by address only: the view may be half destroyed when its viewport's last events come.
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        // Our own clicks for the first finger, or Qt's: the fingers are reported already.
        if (m_synthesizing || e->source() != Qt::MouseEventNotSynthesized)
            break;
        const QPointF at = toScreen(e->position());
        const int button = e->button() == Qt::LeftButton ? 0 : e->button() == Qt::RightButton ? 1 : 2;
        if (event->type() == QEvent::MouseMove) {
            m_state.MouseMove(at);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_mouseHeld = m_mouseHeld && button != 0;
            m_state.MouseUp(button, at);
        } else {
            m_mouseHeld = m_mouseHeld || button == 0;
            m_state.MouseDown(button, at);
        }
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto *e = static_cast<QTouchEvent *>(event);
        for (const QEventPoint &p : e->points()) {
            // Points made by hand (automation) carry no local position; the global one is always set.
            const QPointF local = m_viewport->mapFromGlobal(p.globalPosition());
            const QPointF at = toScreen(local);
            // A cancel lifts every finger it lists, whatever state the point carries.
            const bool ended = event->type() == QEvent::TouchCancel || p.state() == QEventPoint::Released;
            if (ended)
                m_state.TouchUp(p.id(), at);
            else if (p.state() == QEventPoint::Pressed)
                m_state.TouchDown(p.id(), at);
            else
                m_state.TouchMove(p.id(), at);
            // Only a new press can become the primary finger, and not while the left button is
            // held, whose drag it would disturb. If fingers 1 and 2 are down and 1 lifts, 2 goes
            // on without clicks; a later press can take the role.
            if (p.state() == QEventPoint::Pressed && !m_primaryFinger && !m_mouseHeld)
                m_primaryFinger = p.id();
            if (m_primaryFinger == p.id()) {
                clickFor(p.state() == QEventPoint::Pressed ? QEvent::MouseButtonPress
                         : ended                           ? QEvent::MouseButtonRelease
                                                           : QEvent::MouseMove,
                         local, p.globalPosition());
                if (ended)
                    m_primaryFinger.reset();
            }
        }
        // Taking the touch keeps every finger coming; widgets get the first finger as clicks above.
        event->accept();
        return true;
    }
    case QEvent::Wheel: {
        auto *e = static_cast<QWheelEvent *>(event);
        // Qt gives 120 units for a usual wheel notch, so 120 becomes 1 and a fine step of 30
        // becomes 0.25.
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
