/*
 * Turns scripted input in screen coordinates into Qt mouse, touch, key and input method events and
 * sends them to a graphics view. Pointer events go to the viewport after toViewport has mapped
 * their position; typed text and keys go to whatever keyTarget finds in focus. The held mouse
 * button and the fingers that are down are remembered between calls, so presses, moves and
 * releases must come in the order a real device would give them. Sending is synchronous: the
 * receiver has handled an event before the call returns.
 */
#include "engine/AutomationEvents.h"

#include "engine/Engine.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>

#include <algorithm>

namespace relmap {

namespace {
const QPointingDevice *touchScreen()
{
    // Touch events keep a pointer to their device, so it is made once and lives until the program
    // ends. It offers up to ten touch points and no buttons.
    static const QPointingDevice device(
        QStringLiteral("automation touch screen"), 0x7a11, QInputDevice::DeviceType::TouchScreen,
        QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
    return &device;
}
} // namespace

// Unrounded: the window may show the screen scaled down.
QPointF AutomationEvents::toViewport(QPointF screen) const
{
    // The engine's shift is taken off before the view's transform, since it is in screen units.
    // Without a current engine the point is mapped unshifted.
    const Engine *engine = Engine::current();
    return m_view->viewportTransform().map(engine ? screen - engine->viewShift() : screen);
}

void AutomationEvents::Mouse(Phase phase, QPointF screen)
{
    QWidget *viewport = m_view->viewport();
    const QPointF local = toViewport(screen);
    const QPointF global = viewport->mapToGlobal(local);
    const QEvent::Type type = phase == Phase::Press     ? QEvent::MouseButtonPress
                              : phase == Phase::Release ? QEvent::MouseButtonRelease
                                                        : QEvent::MouseMove;
    // The held flag is set before the event is built and cleared likewise on release, because Qt's
    // buttons() tells the state after the event: a press includes the left button, a release no
    // longer does.
    if (phase == Phase::Press)
        m_mouseHeld = true;
    // A move names no button of its own; whether it is a drag or a hover shows only in the held
    // buttons passed below.
    const Qt::MouseButton button = phase == Phase::Move ? Qt::NoButton : Qt::LeftButton;
    if (phase == Phase::Release)
        m_mouseHeld = false;
    QMouseEvent event(type, local, local, global, button, m_mouseHeld ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// One phase holds for all the points of a call, so fingers doing different things need separate
// calls.
void AutomationEvents::Touch(const std::vector<std::pair<int, QPointF>> &points, Phase phase)
{
    QWidget *viewport = m_view->viewport();
    QList<QEventPoint> eventPoints;
    for (const auto &[id, screen] : points) {
        const QPointF local = toViewport(screen);
        const auto state = phase == Phase::Press     ? QEventPoint::Pressed
                           : phase == Phase::Release ? QEventPoint::Released
                                                     : QEventPoint::Updated;
        eventPoints.append(QEventPoint(id, state, local, viewport->mapToGlobal(local)));
        if (phase == Phase::Press)
            m_touchesDown.push_back(id);
        else if (phase == Phase::Release)
            std::erase(m_touchesDown, id);
    }
    // This must follow the loop, which has already added the new fingers: the counts agree only if
    // none was down before. Pressing a second finger later gives 2 against 1 and so an update;
    // lifting one of two is also an update, and lifting the last ends the sequence.
    const bool first = phase == Phase::Press && m_touchesDown.size() == points.size();
    const QEvent::Type type = first                   ? QEvent::TouchBegin
                              : m_touchesDown.empty() ? QEvent::TouchEnd
                                                      : QEvent::TouchUpdate;
    QTouchEvent event(type, touchScreen(), Qt::NoModifier, eventPoints);
    QApplication::sendEvent(viewport, &event);
}

// Looks from the inside out: the focused child of the widget embedded in the scene, that widget
// itself, the application's focus widget, and last the viewport, so there is a target even when
// nothing has focus. The view must have a scene.
QObject *AutomationEvents::keyTarget() const
{
    // A widget inside the scene has focus within its proxy, whether or not the window is active.
    if (auto *proxy = dynamic_cast<QGraphicsProxyWidget *>(m_view->scene()->focusItem()))
        if (QWidget *w = proxy->widget())
            return w->focusWidget() ? w->focusWidget() : w;
    if (QWidget *w = QApplication::focusWidget())
        return w;
    return m_view->viewport();
}

void AutomationEvents::Text(const QString &text)
{
    // Found once for the whole text, so a focus change caused by one character does not send the
    // rest elsewhere.
    QObject *target = keyTarget();
    for (const QChar c : text) {
        // The key code stays 0; the character travels in the event's text, which is what Qt's edit
        // widgets insert.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

void AutomationEvents::InputMethod(const QString &preedit, const QString &commit)
{
    // Puts a visible cursor (length 1) behind the last preedit character, at position 2 for a
    // preedit of two.
    QInputMethodEvent event(preedit, {{QInputMethodEvent::Cursor, int(preedit.size()), 1, {}}});
    event.setCommitString(commit);
    // Goes to the view and not to keyTarget, as QGraphicsView itself passes input method events on
    // to the scene's focus item.
    QApplication::sendEvent(m_view, &event);
}

// Returns false, with nothing sent, for a name that is neither in the table nor a single key with
// modifiers: "F5" and "Ctrl+K, Ctrl+C" are both refused, while "escape" matches in any case.
bool AutomationEvents::Key(const QString &name)
{
    static const std::pair<const char *, int> keys[] = {
        {"Return", Qt::Key_Return},       {"Enter", Qt::Key_Enter},   {"Tab", Qt::Key_Tab},
        {"Backspace", Qt::Key_Backspace}, {"Escape", Qt::Key_Escape}, {"Delete", Qt::Key_Delete},
        {"Left", Qt::Key_Left},           {"Right", Qt::Key_Right},   {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},
    };
    const auto it = std::find_if(std::begin(keys), std::end(keys), [&name](const auto &k) {
        return name.compare(QLatin1String(k.first), Qt::CaseInsensitive) == 0;
    });
    QKeyCombination combination;
    if (it != std::end(keys)) {
        combination = QKeyCombination(Qt::Key(it->second));
    } else {
        // A shortcut such as Ctrl+Z or Ctrl+Shift+Z: one key with modifiers.
        const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
        if (sequence.count() != 1 || sequence[0].keyboardModifiers() == Qt::NoModifier)
            return false;
        combination = sequence[0];
    }
    const int key = combination.key();
    // Return, Enter and Tab carry the control character a keyboard would give; other keys,
    // shortcuts included, carry no text, so Ctrl+Z does not type a letter.
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
                         : key == Qt::Key_Tab                          ? QStringLiteral("\t")
                                                                       : QString();
    // Held for both events: the release follows the press to the same object even if the press
    // moved the focus.
    QObject *target = keyTarget();
    QKeyEvent press(QEvent::KeyPress, key, combination.keyboardModifiers(), text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, combination.keyboardModifiers(), text);
    QApplication::sendEvent(target, &release);
    return true;
}

} // namespace relmap
