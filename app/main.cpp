#include "app/AppSharing.h"
#include "app/ShellScenes.h"
#include "cloud/screens/CloudScreens.h"
#include "dialogs/DialogTemplates.h"
#include "dialogs/PictureDrop.h"
#include "editor/Common.h"
#include "editor/FamilyLineReport.h"
#include "engine/AutomationRunner.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "engine/GameObject.h"
#include "engine/SceneDump.h"
#include "engine/Text.h"
#include "list/ListImport.h"
#include "platform/AppOptions.h"
#include "platform/PlatformSession.h"
#include "platform/PrefsStore.h"
#include "platform/QuitSignals.h"
#include "platform/WindowPlacement.h"
#include "ui/MessageDemo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QElapsedTimer>
#include <QThread>
#include <QScreen>
#include <QShortcut>

#include <cstring>
#include <functional>
#include <optional>
#include <iostream>

using namespace relmap;

namespace {

// Closing the window ends the app the same way as Ctrl+Q or SIGTERM, so the screens save first.
class AppWindow : public EngineView
{
public:
    AppWindow(Engine &engine, std::function<void()> quit) : EngineView(engine), m_quit(std::move(quit))
    {
        setAcceptDrops(true);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_quit();
        EngineView::closeEvent(event);
    }

    // A family tree (.ged) or an exported diagram dropped on the list screen is imported.
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (droppedFile(event->mimeData()).isEmpty())
            return EngineView::dragEnterEvent(event);
        event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (droppedFile(event->mimeData()).isEmpty())
            return EngineView::dragMoveEvent(event);
        event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        const QString path = droppedFile(event->mimeData());
        if (path.isEmpty() || !ListImport::Run(path))
            return EngineView::dropEvent(event);
        event->acceptProposedAction();
    }

private:
    static QString droppedFile(const QMimeData *data)
    {
        if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
            return {};
        const QString path = data->urls().first().toLocalFile();
        return ListImport::Accepts(path) ? path : QString();
    }

    std::function<void()> m_quit;
};

// `message-demo` puts a sample question with a picture and two buttons to the user; the answer
// lands in the text of a root object "MessageDemoAnswer", where a dump shows that the action ran.
void RegisterAppVerbs(AutomationRunner &runner, EngineView &view)
{
    // `resize W H`: the screen becomes W x H pixels, as when the window is resized, and every
    // screen lays out again; a shown window takes the new shape.
    runner.RegisterVerb(QStringLiteral("resize"), [&runner, &view](const AutomationCommand &c) {
        bool wide = false;
        bool high = false;
        const QSize size(c.args.value(0).toInt(&wide), c.args.value(1).toInt(&high));
        if (c.args.size() != 2 || !wide || !high || !ScreenSizeAllowed(size))
            return QStringLiteral("resize: expected W H from %1 %2 to %3 %4 (either way round)")
                .arg(kSmallestScreen.width())
                .arg(kSmallestScreen.height())
                .arg(kLargestScreen.width())
                .arg(kLargestScreen.height());
        Engine::current()->SetScreenSize(size);
        if (view.isVisible() && !(view.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            view.resize(view.fittingWindowSize());
        runner.StepFrames(1);
        return QString();
    });
    runner.RegisterVerb(QStringLiteral("message-demo"), [](const AutomationCommand &) {
        MessageDemo::Open([](const QString &answer) {
            GameObject *shown = Engine::current()->FindByPath(QStringLiteral("MessageDemoAnswer"));
            if (!shown) {
                shown = GameObject::Create(QStringLiteral("MessageDemoAnswer"));
                shown->AddComponent<Text>();
            }
            shown->GetComponent<Text>()->SetText(answer);
        });
        return QString();
    });
    // `family-lines FILE`: the editor's family-tree lines as a reader sees them, as JSON: one array
    // of the names each drawing joins (FamilyLineReport).
    runner.RegisterVerb(QStringLiteral("family-lines"), [](const AutomationCommand &c) {
        if (c.args.size() != 1)
            return QStringLiteral("family-lines: expected a file name");
        const Common *common = Common::Find();
        if (!common)
            return QStringLiteral("family-lines: the editor is not open");
        QSaveFile file(c.resolvePath(c.args[0]));
        QDir().mkpath(QFileInfo(file.fileName()).absolutePath());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QJsonDocument(FamilyLineReport(*common)).toJson()) < 0 || !file.commit())
            return QStringLiteral("family-lines: cannot write %1").arg(c.args[0]);
        return QString();
    });
    // `wait-gone T [S]`: frames go on, with short real pauses, until object T is gone or inactive (a
    // dialog closing after a network answer); stops the script after S seconds (default 10).
    runner.RegisterVerb(QStringLiteral("wait-gone"), [&runner](const AutomationCommand &c) {
        if (c.args.isEmpty())
            return QStringLiteral("wait-gone: expected a target and an optional number of seconds");
        const double seconds = c.args.size() > 1 ? c.args[1].toDouble() : 10.0;
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            QString error;
            GameObject *o = SceneDump::ResolveTarget(*Engine::current(), c.args[0], &error);
            if (!o || !o->activeInHierarchy())
                return QString();
            if (clock.elapsed() > seconds * 1000)
                return QStringLiteral("wait-gone: %1 still there after %2 s").arg(c.args[0]).arg(seconds);
            runner.StepFrames(1);
            QThread::msleep(5);
        }
    });
    // `wait-text T TEXT`: the same until object T is shown with exactly TEXT (the rest of the line),
    // at most 20 s: a message box that a network answer puts up.
    runner.RegisterVerb(QStringLiteral("wait-text"), [&runner](const AutomationCommand &c) {
        if (c.args.size() < 2)
            return QStringLiteral("wait-text: expected a target and a text");
        const QString want = c.rest.mid(c.rest.indexOf(c.args[0]) + c.args[0].size()).trimmed();
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            QString error;
            GameObject *o = SceneDump::ResolveTarget(*Engine::current(), c.args[0], &error);
            if (o && o->activeInHierarchy())
                for (const auto &component : o->components())
                    if (component->dumpText() == want)
                        return QString();
            if (clock.elapsed() > 20000)
                return QStringLiteral("wait-text: %1 did not show \"%2\" within 20 s").arg(c.args[0], want);
            runner.StepFrames(1);
            QThread::msleep(5);
        }
    });
}

bool wantsHeadless(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0)
            return true;
    return false;
}

// Whether a window platform can start: without a display Qt aborts while making the application.
bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// --help, --version and, without a display, a bad option are answered before the window platform
// starts. With a display a bad option waits for the window application, which takes Qt's own options.
std::optional<int> answerWithoutDisplay(int argc, char **argv, bool display)
{
    QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("relmap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RELMAP_VERSION));
    const auto parsed = ParseAppOptions(QCoreApplication::arguments());
    if (const auto *exit = std::get_if<CommandLineExit>(&parsed); exit && (exit->code == ExitOk || !display))
        return exit->Print();
    if (!display && !std::get<AppOptions>(parsed).headless)
        return CommandLineExit{ExitFailure, QStringLiteral("relmap: no display to show a window on "
                                                           "($DISPLAY and $WAYLAND_DISPLAY are unset); "
                                                           "run with --headless to work without one")}
            .Print();
    return std::nullopt;
}

// The window opens where it was left (size, place, maximised), on a desktop that is still there.
void PlaceWindow(QWidget &window)
{
    const PrefsStore *prefs = PrefsStore::Instance();
    const auto saved = prefs ? WindowPlacement::FromText(prefs->GetString(WindowPlacement::kPrefsKey))
                             : std::nullopt;
    QList<QRect> desktops;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        desktops << primary->availableGeometry();
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            desktops << screen->availableGeometry();
    const auto placement = saved ? saved->FittedTo(desktops) : std::nullopt;
    if (!placement) {
        window.show();
        return;
    }
    window.setGeometry(placement->normal);
    if (placement->maximized)
        window.showMaximized();
    else
        window.show();
}

void KeepWindowPlacement(const QWidget &window)
{
    PrefsStore *prefs = PrefsStore::Instance();
    if (!prefs || !window.isVisible())
        return;
    // A full-screen or maximised window still knows the frame it returns to.
    const WindowPlacement placement{window.normalGeometry(), window.isMaximized()};
    if (!prefs->SetString(WindowPlacement::kPrefsKey, placement.ToText()) || !prefs->Save())
        std::cerr << "relmap: the window's place is not kept: " << qPrintable(prefs->lastError()) << std::endl;
}

// A file the app was started with is imported once the list screen is ready for it (loaded, no
// message up), and the new diagram opened; a failure is put up over the list.
void ImportWhenListReady(Engine &engine, const QString &path)
{
    auto *pending = new QMetaObject::Connection;
    *pending = QObject::connect(&engine, &Engine::frameFinished, &engine, [&engine, path, pending] {
        const GameObject *loading = engine.FindByPath(QStringLiteral("Canvas/Loading"));
        if (!loading || loading->activeInHierarchy() || !ListImport::Run(path, true))
            return;
        QObject::disconnect(*pending);
        delete pending;
    });
}

} // namespace

int main(int argc, char **argv)
{
    const bool headless = wantsHeadless(argc, argv);
    if (const auto answered = answerWithoutDisplay(argc, argv, headless || hasDisplay()))
        return *answered;
    // The platform plugin is chosen when the application object is made.
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("relmap"));
    QApplication::setApplicationVersion(QStringLiteral(RELMAP_VERSION));

    auto parsed = ParseAppOptions(QApplication::arguments());
    if (const auto *exit = std::get_if<CommandLineExit>(&parsed))
        return exit->Print();
    const AppOptions options = std::get<AppOptions>(parsed);

    auto started = PlatformSession::Start(options.common, PlatformSession::Analytics::LogToDataFolder);
    if (const auto *exit = std::get_if<CommandLineExit>(&started))
        return exit->Print();
    auto session = std::move(std::get<std::unique_ptr<PlatformSession>>(started));
    if (options.backend)
        session->UseBackend(*options.backend);
    CloudScreens::Install(options.headless);

    // Before the engine, so that the grace time of a quit covers the engine's teardown too.
    QuitSignals quitSignals;
    Engine engine(options.screen);
    InstallSharing(options.headless, !options.scriptFile.isEmpty());
    RegisterShellScenes(engine);
    engine.LoadScene(QStringLiteral("List"));

    // Every way to quit comes here: the screens save once (Engine::Quit), and from the request on
    // the program has QuitSignals::kGrace to end before it is ended anyway.
    bool quitting = false;
    QObject::connect(&engine, &Engine::quitRequested, &engine, [&quitting] { quitting = true; });
    auto quit = [&] {
        quitSignals.QuitStarted();
        if (!quitting)
            engine.Quit();
    };
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &engine, quit);
    QObject::connect(&engine, &Engine::quitRequested, &app, &QApplication::quit, Qt::QueuedConnection);

    AppWindow view(engine, quit);
    PictureDrop::Install(&view);
    // A script with a window drives the window the user would see.
    if (!options.headless) {
        QObject::connect(&engine, &Engine::quitRequested, &view, [&view] { KeepWindowPlacement(view); });
        view.setWindowTitle(QStringLiteral("relmap"));
        view.resize(view.fittingWindowSize());
        PlaceWindow(view);
        view.SetScreenFollowsWindow(true);
        auto *quitKey = new QShortcut(QKeySequence::Quit, &view);
        QObject::connect(quitKey, &QShortcut::activated, &engine, quit);
        // Leaving full screen returns to a maximised or a normal window, as it was.
        auto *fullScreenKey = new QShortcut(QKeySequence(Qt::Key_F11), &view);
        fullScreenKey->setContext(Qt::ApplicationShortcut);
        QObject::connect(fullScreenKey, &QShortcut::activated, &view,
                         [&view] { view.setWindowState(view.windowState() ^ Qt::WindowFullScreen); });
    }
    if (!options.openFile.isEmpty())
        ImportWhenListReady(engine, options.openFile);
    if (!options.scriptFile.isEmpty()) {
        AutomationRunner runner(engine, &view);
        RegisterAppVerbs(runner, view);
        RegisterFileDialogVerbs(runner);
        DialogTemplates::RegisterVerbs(runner);
        PictureDrop::RegisterVerbs(runner, &view);
        // A signal while the script runs ends it after the frame under way.
        const QMetaObject::Connection stop =
            QObject::connect(&engine, &Engine::quitRequested, &engine, [&runner] { runner.Stop(); });
        const bool ran = runner.RunFile(options.scriptFile);
        QObject::disconnect(stop);
        if (!ran) {
            std::cerr << qPrintable(runner.error()) << std::endl;
            quit();
            return 1;
        }
        if (runner.quitRequested() || options.headless) {
            quit();
            return 0;
        }
    }

    engine.StartLoop();
    return QApplication::exec();
}
