/*
 * Runs the command line tool: it creates the application object, gathers the commands of the
 * groups, parses the options and hands the remaining arguments to the command whose name matches
 * the first one. The application object comes first because the command line is read back through
 * it. Help, parse errors, a missing command and an unknown one end the program before a command
 * runs; otherwise the command's return value is the exit code.
 */
#include "cli/CliCommand.h"
#include "platform/CommandLine.h"

#include <QApplication>

#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace relmap;

namespace {

// Command groups, each in its own source file; add a group with one line here.
std::vector<CliCommand> (*const kGroups[])() = {
    PrefsCommands,
    DiagramCommands,
    RenderCommands,
};

std::vector<CliCommand> allCommands()
{
    std::vector<CliCommand> commands;
    for (auto group : kGroups)
        for (auto &command : group())
            commands.push_back(std::move(command));
    return commands;
}

QString commandsHelp(const std::vector<CliCommand> &commands)
{
    QString text = QStringLiteral("\nCommands:\n");
    for (const auto &command : commands)
        text += QStringLiteral("  %1 %2\n      %3\n").arg(command.name, command.usage, command.summary);
    return text;
}

// Drawing a diagram needs fonts and pictures, so a render runs with a graphical application object,
// without a window; the other commands stay without one.
bool wantsDrawing(int argc, char **argv)
{
    // Works on the raw arguments, because the application object has to be chosen before anything
    // is parsed. It looks beyond the command's own position, so "prefs get render" gets the
    // graphical object too.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "render") == 0)
            return true;
    return false;
}

// argc is passed by reference down to the constructor: Qt keeps that reference, so it must be
// main's own variable, which outlives the application.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    if (!wantsDrawing(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // Must be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    const auto app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("relmap-cli"));

    const std::vector<CliCommand> commands = allCommands();
    CommandLine line(QStringLiteral("Tools on relmap's data, without a window."));
    line.parser().addPositionalArgument(QStringLiteral("command"),
                                        QStringLiteral("One of the commands below."),
                                        QStringLiteral("command [arguments...]"));
    // Everything after the command is its own, so values such as "-5" reach it untouched.
    line.parser().setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (auto exit = line.Parse(QCoreApplication::arguments())) {
        if (exit->code == ExitOk && line.parser().isSet(QStringLiteral("help")))
            exit->text += commandsHelp(commands);
        return exit->Print();
    }

    const QStringList arguments = line.parser().positionalArguments();
    if (arguments.isEmpty())
        return CommandLine::UsageError(QStringLiteral("a command is needed")).Print();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const CliCommand &c) { return c.name == arguments.first(); });
    if (command == commands.end())
        return CommandLine::UsageError(QStringLiteral("unknown command \"%1\"").arg(arguments.first()))
            .Print();

    // Declared before the context, so they outlive it; their destructors flush what is still
    // buffered.
    QTextStream out(stdout);
    QTextStream err(stderr);
    CliContext context(line.common(), out, err);
    return command->run(context, arguments.mid(1));
}
