#pragma once

#include <QPointF>
#include <QString>

#include <utility>
#include <vector>

class QGraphicsView;
class QObject;

namespace relmap {

// Real Qt input events for the view's viewport, at screen pixels (top-left origin): the first pointer
// as the left mouse button (so widgets in the scene react as to a click), the second pointer and
// pinches as touch points.
class AutomationEvents
{
public:
    explicit AutomationEvents(QGraphicsView *view) : m_view(view) {}

    enum class Phase { Press, Move, Release };
    void Mouse(Phase phase, QPointF screen);
    // Touch points by id; a pinch uses two ids at once.
    void Touch(const std::vector<std::pair<int, QPointF>> &points, Phase phase);
    void Text(const QString &text);
    // What a desktop input method sends, to the view as the window's focus widget: a preedit (shown,
    // not yet typed) or a commit (typed, ending the preedit).
    void InputMethod(const QString &preedit, const QString &commit);
    // false for an unknown key name.
    bool Key(const QString &name);

private:
    QPointF toViewport(QPointF screen) const;
    QObject *keyTarget() const;

    QGraphicsView *m_view;
    bool m_mouseHeld = false;
    std::vector<int> m_touchesDown;
};

} // namespace relmap
