#include "app/AppSharing.h"
#include "app/QuitSignals.h"
#include "app/ShellScenes.h"
#include "dialogs/DialogTemplates.h"
#include "engine/AutomationRunner.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "list/ListImport.h"
#include "platform/AppOptions.h"
#include "platform/PlatformSession.h"
#include "ui/MessageDemo.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QShortcut>

#include <cstring>
#include <iostream>

using namespace relmap;

namespace {

// Closing the window ends the app the same way as Ctrl+Q or SIGTERM: through Engine::Quit, so the
// screens save first.
class AppWindow : public EngineView
{
public:
    explicit AppWindow(Engine &engine) : EngineView(engine) { setAcceptDrops(true); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        engine().Quit();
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
    Engine &engine() { return *Engine::current(); }

    static QString droppedFile(const QMimeData *data)
    {
        if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
            return {};
        const QString path = data->urls().first().toLocalFile();
        return ListImport::Accepts(path) ? path : QString();
    }
};

// `message-demo` puts a sample question with a picture and two buttons to the user; the answer
// lands in the text of a root object "MessageDemoAnswer", where a dump shows that the action ran.
void RegisterAppVerbs(AutomationRunner &runner)
{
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
}

bool wantsHeadless(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when the application object is made.
    if (wantsHeadless(argc, argv))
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

    Engine engine(options.screen);
    InstallSharing(options.headless, !options.scriptFile.isEmpty());
    RegisterShellScenes(engine);
    engine.LoadScene(QStringLiteral("List"));

    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &engine, &Engine::Quit);
    QObject::connect(&engine, &Engine::quitRequested, &app, &QApplication::quit, Qt::QueuedConnection);

    AppWindow view(engine);
    if (!options.scriptFile.isEmpty()) {
        AutomationRunner runner(engine, &view);
        RegisterAppVerbs(runner);
        RegisterFileDialogVerbs(runner);
        DialogTemplates::RegisterVerbs(runner);
        if (!runner.RunFile(options.scriptFile)) {
            std::cerr << qPrintable(runner.error()) << std::endl;
            engine.Quit();
            return 1;
        }
        if (runner.quitRequested() || options.headless) {
            engine.Quit();
            return 0;
        }
    }

    if (!options.headless) {
        view.setWindowTitle(QStringLiteral("relmap"));
        view.resize(view.fittingWindowSize());
        view.show();
        auto *quit = new QShortcut(QKeySequence::Quit, &view);
        QObject::connect(quit, &QShortcut::activated, &engine, &Engine::Quit);
    }
    engine.StartLoop();
    return QApplication::exec();
}
