/*
 * Brings pictures from outside the app to the dialogs' targets. An event filter on the application
 * turns drags over the graphics view and the paste key into calls of PictureDropTarget::Take;
 * PictureDropTarget decides which target a point or a paste reaches. The filter remembers whether
 * it took a drag's enter and handles the moves, the drop and the leave only then. The script verb
 * `drop` sends Qt drag events to the viewport, so it passes through the same filter. The clipboard
 * verbs just fill the clipboard; a paste key has to follow before a target gets anything.
 */
#include "dialogs/PictureDrop.h"

#include "dialogs/PictureDropTarget.h"
#include "engine/AutomationRunner.h"
#include "engine/Engine.h"
#include "engine/SceneDump.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace relmap {

namespace {

class DropFilter : public QObject
{
public:
    explicit DropFilter(QGraphicsView *view) : QObject(view), m_view(view) {}

protected:
    // Installed on the application, this sees the events of every object in it, so each case first
    // narrows down to the view. True ends the delivery here; false lets the event go on as if
    // there were no filter.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // The enter and move events derive from QDropEvent, so one cast serves all three.
            // QDragLeaveEvent does not and carries no data, which is why it has its own case.
            return isView(watched) && drag(watched, static_cast<QDropEvent *>(event));
        case QEvent::DragLeave:
            if (!isView(watched) || !m_dragging)
                return false;
            // The view never saw this drag enter, so the leave is not its either.
            m_dragging = false;
            highlight(nullptr);
            return true;
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            // Checked left to right, so the clipboard is looked at only for a paste key that
            // reaches the view, and a held key pastes once. When no target takes the picture,
            // paste() returns false and a focused input gets the key as usual.
            return key->matches(QKeySequence::Paste) && !key->isAutoRepeat() && reachesView(watched) && paste();
        }
        default:
            return false;
        }
    }

private:
    // m_view becomes null when the view is deleted, and the checks then fail instead of touching
    // it.
    bool isView(QObject *o) const { return m_view && (o == m_view || o == m_view->viewport()); }

    // The view itself or an input inside its scene: keys for other windows (a desktop file dialog)
    // are theirs.
    bool reachesView(QObject *o) const
    {
        if (isView(o))
            return true;
        auto *w = qobject_cast<QWidget *>(o);
        // The proxy belongs to the top-level widget embedded in the scene, so a nested input has
        // to go through window() to find it. Comparing scenes keeps out widgets embedded
        // elsewhere.
        const QGraphicsProxyWidget *proxy = w ? w->window()->graphicsProxyWidget() : nullptr;
        return proxy && m_view && proxy->scene() == m_view->scene();
    }

    // Gives the y-up screen point that PictureDropTarget::At expects. The position is relative to
    // the watched object, so one on the view itself is mapped to the viewport first. Without an
    // engine the scene height flips y: with a height of 1080, y 100 becomes 980.
    QPointF screenOf(QObject *watched, QPointF at) const
    {
        const QPointF viewport = watched == m_view ? m_view->viewport()->mapFrom(m_view, at.toPoint()) : at;
        const QPointF scene = m_view->mapToScene(viewport.toPoint());
        if (const Engine *engine = Engine::current())
            return engine->ScreenOfScene(scene);
        return {scene.x(), m_view->sceneRect().height() - scene.y()};
    }

    bool drag(QObject *watched, QDropEvent *event)
    {
        // Data without a usable picture stay with the view, as does any drag while there is no
        // engine.
        const auto source = PictureDropTarget::SourceOf(event->mimeData());
        if (!source || !Engine::current())
            return false;
        PictureDropTarget *target = PictureDropTarget::At(screenOf(watched, event->position()));
        if (event->type() == QEvent::DragEnter) {
            // No dialog takes pictures: what else the window does with files stands.
            if (!target && !PictureDropTarget::Uncovered())
                return false;
            m_dragging = true;
        } else if (!m_dragging) {
            // The enter of this drag was passed on, so its moves and drop belong to the view too.
            return false;
        }
        if (event->type() == QEvent::Drop) {
            // The drag state and the outline are cleared before Take, so the handler runs with no
            // drag pending, whatever it opens or closes.
            m_dragging = false;
            highlight(nullptr);
            if (target)
                target->Take(*source);
        } else {
            highlight(target);
        }
        // Entering anywhere is taken, so the moves keep coming while the pointer looks for a target.
        if (target || event->type() == QEvent::DragEnter)
            event->acceptProposedAction();
        else
            event->ignore();
        // Consumed even when ignored: the view never saw the enter. The accepted flag alone tells
        // the drag's source whether a drop here would be taken.
        return true;
    }

    static void highlight(PictureDropTarget *target) { PictureDropTarget::Highlight(target); }

    bool paste()
    {
        Engine *engine = Engine::current();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        // Any focused scene item counts as a text input here.
        const bool textFocused = m_view->scene() && m_view->scene()->focusItem();
        PictureDropTarget *target =
            engine ? PictureDropTarget::ForPaste(data, engine->input().mousePosition(), textFocused) : nullptr;
        if (!target)
            return false;
        // ForPaste returns a target only if SourceOf finds a picture in the same data, so the
        // dereference relies on that check staying there.
        target->Take(*PictureDropTarget::SourceOf(data));
        return true;
    }

    QPointer<QGraphicsView> m_view;
    bool m_dragging = false; // a drag whose enter this filter took
};

// A point of a script: X Y in screen pixels (top-left origin) or an object target.
QString pointOf(const QStringList &args, QPointF *point)
{
    // An empty result means success and a set point; otherwise the result is the error text.
    if (args.size() == 1 && (args[0].startsWith('@') || args[0].startsWith('#'))) {
        QString error;
        return SceneDump::TargetPoint(*Engine::current(), args[0], point, &error) ? QString() : error;
    }
    bool okX = false, okY = false;
    if (args.size() == 2)
        *point = {args[0].toDouble(&okX), args[1].toDouble(&okY)};
    // Both flags start false, so a wrong number of arguments and a non-number end in the same
    // message: "640 360" passes, "640" and "640 x" do not.
    return okX && okY ? QString() : QStringLiteral("expected X Y or a target (@Path, #Tag, #Tag:N)");
}

// The drag a file manager makes: enter and move at one point of the viewport, then the drop, or
// (held) nothing more until the next drag lets go of it.
class ScriptDrag
{
public:
    explicit ScriptDrag(QGraphicsView *view) : m_view(view) {}

    // True means the window accepted the drop or, with hold, the move.
    bool Run(const QString &path, QPointF screen, bool hold)
    {
        // A drag still held from an earlier call must end first, as its data are replaced below.
        leave();
        QWidget *viewport = m_view->viewport();
        // Taking the engine's view shift off the screen point gives the scene point, which
        // mapFromScene turns into viewport pixels.
        const QPoint at =
            m_view->mapFromScene(Engine::current() ? screen - Engine::current()->viewShift() : screen);
        m_data = std::make_unique<QMimeData>();
        m_data->setUrls({QUrl::fromLocalFile(path)});
        const Qt::DropActions actions = Qt::CopyAction | Qt::LinkAction;
        QDragEnterEvent enter(at, actions, m_data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        if (!enter.isAccepted())
            return false;
        // Set before the move, so that a refused move can still send the leave. The filter accepts
        // an enter anywhere once some target is available, but a move only over a target, so the
        // move is what tells whether the point hits one.
        m_held = true;
        QDragMoveEvent move(at, actions, m_data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        if (!move.isAccepted()) {
            leave();
            return false;
        }
        if (hold)
            return true;
        QDropEvent drop(at, actions, m_data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        m_held = false;
        return drop.isAccepted();
    }

private:
    void leave()
    {
        if (!m_held)
            return;
        QDragLeaveEvent leaving;
        QApplication::sendEvent(m_view->viewport(), &leaving);
        m_held = false;
    }

    QGraphicsView *m_view;
    // Drag events only point to their data, so the data are kept here for as long as a drag is
    // held.
    std::unique_ptr<QMimeData> m_data;
    bool m_held = false;
};

} // namespace

void PictureDrop::Install(QGraphicsView *view)
{
    // As a child of the view, the filter is deleted with it, and Qt then drops it from the
    // application's filters.
    qApp->installEventFilter(new DropFilter(view));
}

void PictureDrop::RegisterVerbs(AutomationRunner &runner, QGraphicsView *view)
{
    // One ScriptDrag is shared by all `drop` commands; this is how a later one can let go of a
    // drag held by an earlier one.
    auto drag = std::make_shared<ScriptDrag>(view);
    runner.RegisterVerb(QStringLiteral("drop"), [&runner, drag](const AutomationCommand &c) {
        // "hold" counts only after a file and at least one point argument. `drop a.png 640 360
        // hold` has four arguments, so mid(1, 2) leaves "640 360"; without "hold", three arguments
        // give the same two.
        const bool hold = c.args.size() > 2 && c.args.last() == QLatin1String("hold");
        const QStringList point = c.args.mid(1, c.args.size() - (hold ? 2 : 1));
        QPointF at;
        if (c.args.size() < 2)
            return QStringLiteral("drop: expected FILE, X Y or a target, and an optional \"hold\"");
        if (QString e = pointOf(point, &at); !e.isEmpty())
            return QStringLiteral("drop: ") + e;
        if (!drag->Run(c.resolvePath(c.args[0]), at, hold))
            return QStringLiteral("drop: the window took no %1 there").arg(c.args[0]);
        runner.StepFrames(1);
        return QString();
    });
    runner.RegisterVerb(QStringLiteral("clipboard-image"), [](const AutomationCommand &c) {
        if (c.args.size() != 1)
            return QStringLiteral("clipboard-image: expected one .png or .jpg file");
        const QString suffix = QFileInfo(c.args[0]).suffix().toLower();
        // The kind comes from the suffix alone; the bytes go to the clipboard undecoded.
        const QString type = suffix == QLatin1String("png") ? QStringLiteral("image/png")
                             : suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")
                                 ? QStringLiteral("image/jpeg")
                                 : QString();
        QFile file(c.resolvePath(c.args[0]));
        if (type.isEmpty() || !file.open(QIODevice::ReadOnly))
            return QStringLiteral("clipboard-image: expected one .png or .jpg file that can be read");
        auto *data = new QMimeData;
        data->setData(type, file.readAll());
        // The clipboard takes ownership of the data, so they are not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        return QString();
    });
    runner.RegisterVerb(QStringLiteral("clipboard-file"), [](const AutomationCommand &c) {
        if (c.args.size() != 1)
            return QStringLiteral("clipboard-file: expected one file");
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(c.resolvePath(c.args[0]))});
        QGuiApplication::clipboard()->setMimeData(data);
        return QString();
    });
}

} // namespace relmap
