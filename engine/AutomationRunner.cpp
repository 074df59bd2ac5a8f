/*
 * Turns a text script into pointer, touch and key input, frames and checks on a live engine. Run
 * cuts the text into commands, execute picks a handler by verb, and a handler answers with an
 * empty text or with the problem, which Run stores in m_error with its line number. Input goes out
 * through m_events and is followed by StepFrames, the one place here that advances the engine, so
 * the game has reacted before the next command is read. m_quit, set by the quit verb or by Stop,
 * ends the frame, sleep and wait loops early without counting as an error.
 */
#include "engine/AutomationRunner.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneDump.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QThread>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace relmap {

namespace {
constexpr double kFrame = 1.0 / 60.0;
// Counts the move steps only: a drag or pinch without FRAMES takes 12 frames, one for the press,
// ten moves and one for the release.
constexpr int kDefaultGestureFrames = 10;

// Writes *out even when it returns false (0 for text that is no number), so a caller must give up
// on false and not go on with its default.
bool toInt(const QString &text, int *out, int min = 0)
{
    bool ok = false;
    *out = text.toInt(&ok);
    return ok && *out >= min;
}

bool toReal(const QString &text, double *out)
{
    bool ok = false;
    *out = text.toDouble(&ok);
    return ok && std::isfinite(*out);
}

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // Lets a script name a folder that does not exist yet. If it cannot be made, opening the file
    // below fails and reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // The order matters: commit puts the new file in place only after every byte was written. On
    // an earlier failure the temporary file is dropped and a previous file at this path stays as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
} // namespace

// Only a reference and a plain pointer are kept, so the engine and the view must outlive the
// runner.
AutomationRunner::AutomationRunner(Engine &engine, QGraphicsView *view)
    : m_engine(engine), m_view(view), m_events(view)
{
    // Pointer positions go through the view's mapping, which is only settled once it is shown
    // (on the offscreen platform in headless runs).
    if (!m_view->isVisible())
        m_view->show();
}

void AutomationRunner::RegisterVerb(const QString &verb, Verb handler)
{
    // A second handler for the same verb replaces the first. A built-in verb cannot be replaced,
    // because execute tests those before it looks here.
    m_verbs[verb] = std::move(handler);
}

bool AutomationRunner::RunFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read script %1: %2").arg(path, file.errorString());
        return false;
    }
    // The script's own folder becomes the base for the file names in it, whatever the working
    // directory is.
    return Run(QString::fromUtf8(file.readAll()), QFileInfo(path).absoluteDir());
}

bool AutomationRunner::Run(const QString &script, const QDir &baseDir)
{
    m_error.clear();
    m_quit = false;
    // The script owns the clock while it runs.
    m_engine.StopLoop();
    const QStringList lines = script.split(QLatin1Char('\n'));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // A quit leaves this loop and still returns true, so a caller tells it from a script that ran
    // to its end by quitRequested().
    for (int i = 0; i < lines.size() && !m_quit; ++i) {
        // Trimming also removes the carriage return of a file with Windows line endings, which
        // would otherwise stick to the last argument.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        AutomationCommand c;
        // Blank and comment lines count too, so the number in an error matches the one a text
        // editor shows.
        c.line = i + 1;
        c.baseDir = baseDir;
        c.verb = line.section(space, 0, 0);
        // Spaces inside rest survive, unlike in args: "type a  b" gives rest "a  b" with both
        // spaces, but args "a" and "b".
        c.rest = line.section(space, 1).trimmed();
        c.args = c.rest.split(space, Qt::SkipEmptyParts);
        if (const QString problem = execute(c); !problem.isEmpty()) {
            m_error = QStringLiteral("line %1: %2").arg(c.line).arg(problem);
            return false;
        }
    }
    return true;
}

// Does nothing once m_quit is set. A gesture cut short therefore still sends its remaining moves
// and its release, just without frames between them, and leaves no button or finger down.
void AutomationRunner::StepFrames(int n)
{
    for (int i = 0; i < n && !m_quit; ++i) {
        m_engine.Step(kFrame);
        QCoreApplication::sendPostedEvents();
        // Signals and timers are handled here, so Stop may be called during this line. The loop
        // condition sees it before another frame starts.
        QCoreApplication::processEvents();
    }
}

QString AutomationRunner::execute(const AutomationCommand &c)
{
    using P = AutomationEvents::Phase;
    const QString &v = c.verb;
    if (v == "tap")
        return tap(c);
    if (v == "press" || v == "move" || v == "release" || v == "press2" || v == "move2" || v == "release2") {
        const P phase = v.startsWith("press") ? P::Press : v.startsWith("move") ? P::Move : P::Release;
        // A trailing 2 selects the second pointer: "move2" gives index 1 with phase Move.
        return pointer(c, v.endsWith('2') ? 1 : 0, phase);
    }
    if (v == "drag")
        return drag(c);
    if (v == "pinch")
        return pinch(c);
    if (v == "type") {
        if (c.rest.isEmpty())
            return QStringLiteral("type: expected the text to type");
        m_events.Text(c.rest);
        StepFrames(1);
        return {};
    }
    if (v == "preedit" || v == "commit") {
        if (c.rest.isEmpty())
            return v + QStringLiteral(": expected the text");
        // Exactly one of the two texts is filled, since each verb leaves the other empty.
        m_events.InputMethod(v == "preedit" ? c.rest : QString(), v == "commit" ? c.rest : QString());
        StepFrames(1);
        return {};
    }
    if (v == "key") {
        if (c.args.size() != 1 || !m_events.Key(c.args[0]))
            return QStringLiteral(
                "key: expected one of Return, Enter, Tab, Backspace, Escape, Delete, Left, Right, Up, Down, or a "
                "shortcut such as Ctrl+Z");
        StepFrames(1);
        return {};
    }
    if (v == "wait") {
        int frames = 0;
        // Zero is accepted and runs no frame; a negative count is refused by toInt.
        if (c.args.size() != 1 || !toInt(c.args[0], &frames))
            return QStringLiteral("wait: expected a number of frames");
        StepFrames(frames);
        return {};
    }
    if (v == "sleep")
        return sleep(c);
    if (v == "screenshot")
        return screenshot(c);
    if (v == "window-shot")
        return windowShot(c);
    if (v == "dump")
        return dump(c);
    if (v == "expect" || v == "expect-gone")
        return expect(c, v == "expect");
    if (v == "wait-for" || v == "wait-gone")
        return waitFor(c, v == "wait-for");
    if (v == "quit") {
        // No further frame or command runs after this, and the empty result lets Run end as a
        // success.
        m_quit = true;
        m_engine.Quit();
        return {};
    }
    // Registered verbs come last, so the names tested above win.
    if (const auto it = m_verbs.find(v); it != m_verbs.end())
        return it->second(c);
    return QStringLiteral("unknown command '%1'").arg(v);
}

// Reads a position starting at args[at] and reports in *used how many arguments it took, so
// callers know where theirs begin. In "drag #Ok 0 50" used is 1 and DX is args[1]; in "drag 100
// 200 0 50" used is 2 and DX is args[2].
QString AutomationRunner::parsePoint(const QStringList &args, int at, QPointF *point, int *used) const
{
    if (at >= args.size())
        return QStringLiteral("expected X Y or a target (@Path, #Tag, #Tag:N)");
    const QString &first = args[at];
    if (first.startsWith('@') || first.startsWith('#')) {
        *used = 1;
        QString error;
        // The target is turned into a point once, when the command starts. A gesture does not
        // follow an object that moves meanwhile.
        return SceneDump::TargetPoint(m_engine, first, point, &error) ? QString() : error;
    }
    double x = 0, y = 0;
    if (at + 1 >= args.size() || !toReal(first, &x) || !toReal(args[at + 1], &y))
        return QStringLiteral("expected X Y or a target (@Path, #Tag, #Tag:N)");
    *used = 2;
    *point = {x, y};
    return {};
}

QString AutomationRunner::pointer(const AutomationCommand &c, int pointerIndex, AutomationEvents::Phase phase)
{
    QPointF at;
    int used = 0;
    // Leftover arguments are an error too: "press 10 20 30" uses 2 of 3.
    if (QString e = parsePoint(c.args, 0, &at, &used); !e.isEmpty() || used != c.args.size())
        return c.verb + ": " + (e.isEmpty() ? QStringLiteral("too many arguments") : e);
    if (pointerIndex == 0)
        m_events.Mouse(phase, at);
    else
        m_events.Touch({{1, at}}, phase);
    StepFrames(1);
    return {};
}

// Press and release each get a frame of their own, so game code sees the button held for one frame
// before it goes up.
QString AutomationRunner::tap(const AutomationCommand &c)
{
    QPointF at;
    int used = 0;
    if (QString e = parsePoint(c.args, 0, &at, &used); !e.isEmpty() || used != c.args.size())
        return "tap: " + (e.isEmpty() ? QStringLiteral("too many arguments") : e);
    m_events.Mouse(AutomationEvents::Phase::Press, at);
    StepFrames(1);
    m_events.Mouse(AutomationEvents::Phase::Release, at);
    StepFrames(1);
    return {};
}

QString AutomationRunner::drag(const AutomationCommand &c)
{
    QPointF from;
    int used = 0;
    if (QString e = parsePoint(c.args, 0, &from, &used); !e.isEmpty())
        return "drag: " + e;
    double dx = 0, dy = 0;
    int frames = kDefaultGestureFrames;
    const int n = int(c.args.size()) - used;
    // The minimum of 1 for FRAMES keeps the division in the move loop away from zero.
    if ((n != 2 && n != 3) || !toReal(c.args[used], &dx) || !toReal(c.args[used + 1], &dy) ||
        (n == 3 && !toInt(c.args[used + 2], &frames, 1)))
        return QStringLiteral("drag: expected TARGET DX DY [FRAMES]");
    m_events.Mouse(AutomationEvents::Phase::Press, from);
    StepFrames(1);
    for (int i = 1; i <= frames; ++i) {
        // Positions are computed from the start each time, so rounding does not add up. "drag 100
        // 200 0 50 5" moves to y 210, 220, 230, 240 and 250; the last step is the full offset, so
        // the release adds no movement.
        m_events.Mouse(AutomationEvents::Phase::Move, from + QPointF(dx, dy) * (double(i) / frames));
        StepFrames(1);
    }
    m_events.Mouse(AutomationEvents::Phase::Release, from + QPointF(dx, dy));
    StepFrames(1);
    return {};
}

// The distances are between the two fingers, each standing half of it from the centre. With centre
// 500 500, from 100 to 200, they start at x 450 and 550 and end at 400 and 600.
QString AutomationRunner::pinch(const AutomationCommand &c)
{
    QPointF centre;
    int used = 0;
    if (QString e = parsePoint(c.args, 0, &centre, &used); !e.isEmpty())
        return "pinch: " + e;
    double from = 0, to = 0;
    int frames = kDefaultGestureFrames;
    const int n = int(c.args.size()) - used;
    if ((n != 2 && n != 3) || !toReal(c.args[used], &from) || !toReal(c.args[used + 1], &to) || from < 0 ||
        to < 0 || (n == 3 && !toInt(c.args[used + 2], &frames, 1)))
        return QStringLiteral("pinch: expected X Y FROM_DIST TO_DIST [FRAMES]");
    // Two fingers on a horizontal line through the centre.
    auto fingers = [&centre](double spread) {
        return std::vector<std::pair<int, QPointF>>{{0, centre - QPointF(spread / 2, 0)},
                                                    {1, centre + QPointF(spread / 2, 0)}};
    };
    // Both fingers travel in one call, so they go down, move and lift together.
    m_events.Touch(fingers(from), AutomationEvents::Phase::Press);
    StepFrames(1);
    for (int i = 1; i <= frames; ++i) {
        m_events.Touch(fingers(from + (to - from) * (double(i) / frames)), AutomationEvents::Phase::Move);
        StepFrames(1);
    }
    m_events.Touch(fingers(to), AutomationEvents::Phase::Release);
    StepFrames(1);
    return {};
}

QString AutomationRunner::sleep(const AutomationCommand &c)
{
    double seconds = 0;
    if (c.args.size() != 1 || !toReal(c.args[0], &seconds) || seconds < 0)
        return QStringLiteral("sleep: expected seconds");
    // With the clock standing still the loop below would never reach its end time. Zero seconds is
    // let through, as it needs no frame.
    if (m_engine.clock().timeScale <= 0 && seconds > 0)
        return QStringLiteral("sleep: game time is paused (time scale 0)");
    // Measured in game time: at time scale 0.5, "sleep 1" takes about 120 frames instead of 60.
    // The small tolerance in the loop keeps a rounding shortfall in the summed time from costing
    // one more frame.
    const double until = m_engine.clock().time + seconds;
    // Frames keep their real length; a time scale only changes how much game time each one brings.
    while (!m_quit && m_engine.clock().time + 1e-9 < until)
        StepFrames(1);
    return {};
}

// Encodes into memory first, so a picture that cannot be encoded leaves the file on disk
// untouched. Callers must have checked that args[0] exists.
QString AutomationRunner::savePng(const QString &verb, const AutomationCommand &c, const QImage &image)
{
    const QString path = c.resolvePath(c.args[0]);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG"))
            return verb + QStringLiteral(": could not encode the picture");
    }
    QString error;
    return writeAtomically(path, png, &error) ? QString() : verb + ": " + error;
}

QString AutomationRunner::screenshot(const AutomationCommand &c)
{
    if (c.args.size() != 1)
        return QStringLiteral("screenshot: expected FILE");
    return savePng(QStringLiteral("screenshot"), c, m_engine.RenderToImage());
}

QString AutomationRunner::windowShot(const AutomationCommand &c)
{
    const bool repaint = c.args.size() == 2 && c.args[1] == QLatin1String("repaint");
    if (c.args.size() != 1 && !repaint)
        return QStringLiteral("window-shot: expected FILE [repaint]");
    QWidget *viewport = m_view->viewport();
    QWidget *top = m_view->window();
    QScreen *screen = top->screen();
    if (!screen)
        return QStringLiteral("window-shot: the window is on no screen");
    if (repaint)
        viewport->repaint();
    // What is pending reaches the display before it is read back: the window's own pixels, as they
    // stay until something asks for a repaint, not a fresh drawing of the scene.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // grabWindow counts from the window's corner, so the viewport's place in the window is needed
    // to cut out just the viewport. A failed grab gives a null picture, which savePng reports.
    const QPoint at = viewport->mapTo(top, QPoint());
    return savePng(QStringLiteral("window-shot"), c,
                   screen->grabWindow(top->winId(), at.x(), at.y(), viewport->width(), viewport->height()).toImage());
}

QString AutomationRunner::dump(const AutomationCommand &c)
{
    if (c.args.size() != 1)
        return QStringLiteral("dump: expected FILE");
    const QByteArray json = QJsonDocument(SceneDump::Dump(m_engine)).toJson(QJsonDocument::Indented);
    QString error;
    return writeAtomically(c.resolvePath(c.args[0]), json, &error) ? QString() : "dump: " + error;
}

// Looks once, without stepping a frame or waiting; waitFor is the patient counterpart. An object
// that is inactive counts as gone, just like one that is not found.
QString AutomationRunner::expect(const AutomationCommand &c, bool present)
{
    if (c.args.isEmpty())
        return c.verb + QStringLiteral(": expected a target (@Path, #Tag, #Tag:N)");
    QString error;
    GameObject *o = SceneDump::ResolveTarget(m_engine, c.args[0], &error);
    const bool shown = o && o->activeInHierarchy();
    if (!present)
        return shown ? QStringLiteral("expect-gone: %1 is still there").arg(c.args[0]) : QString();
    if (!shown)
        return "expect: " + (o ? QStringLiteral("%1 is inactive").arg(c.args[0]) : error);
    if (c.args.size() == 1)
        return {};
    // The rest of the line after the target is the text the object must show.
    const QString want = c.rest.mid(c.rest.indexOf(c.args[0]) + c.args[0].size()).trimmed();
    // The first component that reports a text decides, and it must match exactly, including case
    // and inner spaces. Later components are not asked.
    for (const auto &component : o->components())
        if (const auto text = component->dumpText())
            return *text == want
                       ? QString()
                       : QStringLiteral("expect: %1 shows \"%2\", not \"%3\"").arg(c.args[0], *text, want);
    return QStringLiteral("expect: %1 shows no text").arg(c.args[0]);
}

QString AutomationRunner::waitFor(const AutomationCommand &c, bool present)
{
    double seconds = 10.0;
    bool ok = true;
    // The comma expression overwrites the default of 10 only when a second argument is given, and
    // ok then tells whether it was a number.
    if (c.args.isEmpty() || c.args.size() > 2 || (c.args.size() == 2 && ((seconds = c.args[1].toDouble(&ok)), !ok)) ||
        seconds <= 0)
        return c.verb +
               QStringLiteral(": expected a target (@Path, #Tag, #Tag:N) and an optional number of seconds");
    // Work on other threads (ads, the network) and work spread over frames by real time (loading
    // pictures) takes real time: frames go on, with short real pauses, until the target is on screen
    // (or gone).
    QElapsedTimer clock;
    // The limit is real time, unlike that of sleep, which counts game time.
    clock.start();
    for (;;) {
        QString error;
        GameObject *o = SceneDump::ResolveTarget(m_engine, c.args[0], &error);
        // One test serves both verbs by comparing "shown" with what is wanted. It comes before any
        // frame, so a condition that already holds costs none, and a quit ends the wait without a
        // timeout error.
        if ((o && o->activeInHierarchy()) == present || m_quit)
            return {};
        if (clock.elapsed() > seconds * 1000)
            return present
                       ? QStringLiteral("wait-for: %1 did not appear within %2 s").arg(c.args[0]).arg(seconds)
                       : QStringLiteral("wait-gone: %1 still there after %2 s").arg(c.args[0]).arg(seconds);
        StepFrames(1);
        // Each round brings one frame of 1/60 s but pauses only 5 ms, so game time may run ahead
        // of real time while waiting.
        QThread::msleep(5);
    }
}

} // namespace relmap
