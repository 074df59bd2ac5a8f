#pragma once

#include "cli/CliContext.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace relmap {

// One top-level command: "prefs", "list", ...
struct CliCommand
{
    QString name;
    QString usage;   // arguments after the name, for --help
    QString summary; // one line for --help
    int (*run)(CliContext &context, const QStringList &arguments);
};

// Each group of commands lives in its own source file and is listed in main.cpp's table.
std::vector<CliCommand> PrefsCommands();
std::vector<CliCommand> DiagramCommands();
std::vector<CliCommand> RenderCommands();

} // namespace relmap
