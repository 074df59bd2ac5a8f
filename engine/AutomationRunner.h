#pragma once

#include "engine/AutomationEvents.h"

#include <QDir>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QGraphicsView;
class QImage;

namespace relmap {

class Engine;

// One line of a script, split for a verb handler.
struct AutomationCommand
{
    int line = 0;
    QString verb;
    QStringList args;
    QString rest; // the line after the verb, as written
    QDir baseDir;
    // A file name of the script: relative ones are taken from the script's folder.
    QString resolvePath(const QString &name) const { return QDir::cleanPath(baseDir.absoluteFilePath(name)); }
};

// Runs an automation script against the engine and its view, one command a line ('#' starts a
// comment line). The runner drives the frames itself: it stops the engine's timer, and every pointer
// command is followed by one frame of 1/60 s (restart the loop afterwards to keep a window running). Verbs are documented in the README ("Automation"); the app adds its
// own verbs with RegisterVerb. The first error stops the script as "line N: ...".
class AutomationRunner
{
public:
    // Returns an empty text on success, else what went wrong.
    using Verb = std::function<QString(const AutomationCommand &)>;

    AutomationRunner(Engine &engine, QGraphicsView *view);

    void RegisterVerb(const QString &verb, Verb handler);

    bool RunFile(const QString &path);
    bool Run(const QString &script, const QDir &baseDir);
    QString error() const { return m_error; }
    bool quitRequested() const { return m_quit; }
    // The app was asked to quit (a signal while the script runs): the script ends after the frame
    // under way.
    void Stop() { m_quit = true; }

    // Advances n frames of 1/60 s, letting Qt deliver what is pending after each.
    void StepFrames(int n);

private:
    QString execute(const AutomationCommand &c);
    QString pointer(const AutomationCommand &c, int pointerIndex, AutomationEvents::Phase phase);
    QString parsePoint(const QStringList &args, int at, QPointF *point, int *used) const;
    QString tap(const AutomationCommand &c);
    QString drag(const AutomationCommand &c);
    QString pinch(const AutomationCommand &c);
    QString sleep(const AutomationCommand &c);
    QString screenshot(const AutomationCommand &c);
    QString windowShot(const AutomationCommand &c);
    QString savePng(const QString &verb, const AutomationCommand &c, const QImage &image);
    QString dump(const AutomationCommand &c);
    QString expect(const AutomationCommand &c, bool present);
    QString waitFor(const AutomationCommand &c, bool present);

    Engine &m_engine;
    QGraphicsView *m_view;
    AutomationEvents m_events;
    std::map<QString, Verb> m_verbs;
    QString m_error;
    bool m_quit = false;
};

} // namespace relmap
