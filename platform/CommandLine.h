#pragma once

#include "core/SystemLanguage.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace relmap {

enum ExitCode : int { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// What a program does instead of running: prints text (to stdout for ExitOk, else stderr) and exits.
struct CommandLineExit
{
    int code = ExitOk;
    QString text;

    int Print() const;
};

// The options every relmap program shares.
struct CommonOptions
{
    QString dataDir;      // empty: the per-user data location
    QString settingsFile; // empty: the built-in settings only
    std::optional<SystemLanguage> language;
};

// QCommandLineParser with --help, --version and the common options, reporting instead of exiting so
// that programs and tests decide what happens next.
class CommandLine
{
public:
    explicit CommandLine(const QString &description);

    QCommandLineParser &parser() { return m_parser; }
    void AddOption(const QCommandLineOption &option) { m_parser.addOption(option); }

    // Parses arguments (the program first). Returns an exit after --help or --version (ExitOk) and
    // after a bad option or a bad common option value (ExitUsage).
    std::optional<CommandLineExit> Parse(const QStringList &arguments);
    // Valid after Parse returned none.
    const CommonOptions &common() const { return m_common; }

    // "<program>: <message>" and a pointer to --help, for ExitUsage.
    static CommandLineExit UsageError(const QString &message);

private:
    QCommandLineParser m_parser;
    CommonOptions m_common;
};

} // namespace relmap
