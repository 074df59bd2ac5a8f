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
    QString openFile;         // a family tree or diagram file to import at start; empty: none
    bool headless = false;
    std::optional<QUrl> backend; // a local back end for accounts and database
};

// The app's options, or what to print and the exit code (--help, --version, a bad option).
std::variant<AppOptions, CommandLineExit> ParseAppOptions(const QStringList &arguments);

// The screens the app lays out for, in either orientation.
inline constexpr QSize kSmallestScreen{360, 480};
inline constexpr QSize kLargestScreen{3840, 2160};
bool ScreenSizeAllowed(QSize size);

// "WxH" of an allowed screen size; none otherwise.
std::optional<QSize> ParseScreenSize(const QString &text);

} // namespace relmap
