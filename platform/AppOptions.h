#pragma once

#include "platform/CommandLine.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

namespace relmap {

// The options of the relmap app.
struct AppOptions
{
    CommonOptions common;
    QSize screen{1080, 1920}; // the phone screen in pixels
    QString scriptFile;       // automation commands; empty: none
    bool headless = false;
    std::optional<QUrl> backend; // a local back end for accounts and database
};

// The app's options, or what to print and the exit code (--help, --version, a bad option).
std::variant<AppOptions, CommandLineExit> ParseAppOptions(const QStringList &arguments);

// "WxH" with both sides from 1 to 16384; none otherwise.
std::optional<QSize> ParseScreenSize(const QString &text);

} // namespace relmap
