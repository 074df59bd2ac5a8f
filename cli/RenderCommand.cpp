/*
 * Writes one stored diagram to a picture file for the command line. The arguments are checked
 * first, then the application object and the session, and only then are the diagrams loaded and
 * the wanted one opened in an engine of its own. Each failed step returns at once through the
 * context, so the file is written only when the earlier steps held.
 */
#include "cli/CliCommand.h"
#include "editor/Common.h"
#include "editor/DiagramScene.h"
#include "engine/Engine.h"
#include "share/DiagramExport.h"
#include "storage/ListCommon.h"
#include "storage/SaveDiagramHelper.h"

#include <QGuiApplication>

namespace relmap {

namespace {

const QString kUsage = QStringLiteral("render ID FILE [--margin-print on|off]");

int RenderDiagram(CliContext &context, const QStringList &args)
{
    if (args.size() != 2 && args.size() != 4)
        return context.Usage(
            QStringLiteral("render takes an id, a file and optionally --margin-print on|off"), kUsage);
    // Three states: unset leaves the setting as the opened diagram has it, while on and off
    // override it.
    std::optional<bool> marginPrint;
    if (args.size() == 4) {
        if (args[2] != QLatin1String("--margin-print") ||
            (args[3] != QLatin1String("on") && args[3] != QLatin1String("off")))
            return context.Usage(QStringLiteral("unknown option \"%1 %2\"").arg(args[2], args[3]), kUsage);
        marginPrint = args[3] == QLatin1String("on");
    }
    const QString id = args[0], file = args[1];
    if (!DiagramExport::FormatOf(file))
        return context.Usage(QStringLiteral("\"%1\" does not end in .png, .svg or .pdf").arg(file), kUsage);
    // Drawing needs a QGuiApplication; under a plain QCoreApplication the cast gives null and the
    // command stops before any diagram is loaded.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return context.Fail(QStringLiteral("rendering needs the graphical application object"));
    if (!context.session())
        return context.exitCode();
    ListCommon::LoadDiagrams();
    // An id that is not found may still belong to a record that exists but cannot be read, so the
    // two cases get different messages.
    if (!ListCommon::FindDiagram(id))
        return context.Fail(SaveDiagramHelper::UnreadableIds().contains(id)
                                ? QStringLiteral("the record of diagram \"%1\" cannot be read").arg(id)
                                : QStringLiteral("no diagram \"%1\"").arg(id));

    // The diagram's world alone, opened as the editor opens it on the reference screen and drawn
    // without a window; nothing is saved.
    Engine engine(Engine::kReferenceScreen);
    QString error;
    if (!OpenDiagramWorld(engine, ListCommon::FindDiagram(id), &error))
        return context.Fail(QStringLiteral("the diagram text of \"%1\" cannot be read").arg(id));
    Common *common = Common::Find();
    // Set after opening and before writing, so the choice is in place when the picture is drawn.
    if (marginPrint)
        common->config().IsMarginPrint = *marginPrint;

    if (!DiagramExport::WriteFile(file, &error))
        return context.Fail(QStringLiteral("\"%1\": %2").arg(file, error));
    return ExitOk;
}

} // namespace

std::vector<CliCommand> RenderCommands()
{
    return {{QStringLiteral("render"), QStringLiteral("ID FILE [--margin-print on|off]"),
             QStringLiteral("the diagram as one picture; PNG, SVG or PDF by the file's extension"),
             RenderDiagram}};
}

} // namespace relmap
