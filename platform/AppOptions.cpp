/*
 * Turns the command line into one AppOptions value or into an exit that carries a text and a code.
 * The shared parser runs first and may end the matter with help, version or a bad option; only
 * then are the app's own values checked one by one, and the first bad one becomes a usage error.
 * Nothing is opened or run here, so the caller acts on the result.
 */
#include "AppOptions.h"

#include "platform/UrlOpener.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace relmap {

bool ScreenSizeAllowed(QSize size)
{
    // The limits are stored in opposite orientations, the smallest upright and the largest lying,
    // so width and height swap roles in the upper bounds. Sorting the sides first makes 1920x1080
    // and 1080x1920 equal; 400x400 fails because its longer side is under 480.
    const int shorter = std::min(size.width(), size.height());
    const int longer = std::max(size.width(), size.height());
    return shorter >= kSmallestScreen.width() && longer >= kSmallestScreen.height() &&
           shorter <= kLargestScreen.height() && longer <= kLargestScreen.width();
}

std::optional<QSize> ParseScreenSize(const QString &text)
{
    // At most five digits a side, so toInt cannot overflow; the range is checked afterwards.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (!ScreenSizeAllowed(size))
        return std::nullopt;
    return size;
}

std::variant<AppOptions, CommandLineExit> ParseAppOptions(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("relmap: diagrams of people and their relations."));
    const QCommandLineOption screen(QStringLiteral("screen"),
                                    QStringLiteral("The screen in pixels, from 360x480 to 3840x2160 either way round "
                                                   "(default 1080x1920)."),
                                    QStringLiteral("WxH"));
    const QCommandLineOption script(QStringLiteral("script"),
                                    QStringLiteral("Run the automation commands in <file>, one a line."),
                                    QStringLiteral("file"));
    const QCommandLineOption headless(QStringLiteral("headless"), QStringLiteral("Run without a window."));
    const QCommandLineOption backend(
        QStringLiteral("backend"),
        QStringLiteral("Use the local back end at <url> for accounts and database."), QStringLiteral("url"));
    for (const auto &option : {screen, script, headless, backend})
        line.AddOption(option);
    line.parser().addPositionalArgument(
        QStringLiteral("file"), QStringLiteral("A family tree (.ged) or a diagram file (.json) to import and open."),
        QStringLiteral("[file]"));

    // Options must be registered before this call, and common() and the parsed values hold only
    // once it returns none.
    if (auto exit = line.Parse(arguments))
        return *exit;
    auto &parser = line.parser();
    const QStringList files = parser.positionalArguments();
    // The message names the first surplus argument: b.json for "a.ged b.json".
    if (files.size() > 1)
        return CommandLine::UsageError(QStringLiteral("unexpected argument \"%1\"").arg(files[1]));

    AppOptions options;
    // Made absolute against the current folder, so a later change of folder does not matter.
    // Whether the file exists is not checked here, unlike the script.
    if (!files.isEmpty())
        options.openFile = QFileInfo(files.first()).absoluteFilePath();
    options.common = line.common();
    options.headless = parser.isSet(headless);
    if (parser.isSet(screen)) {
        const auto size = ParseScreenSize(parser.value(screen));
        if (!size)
            return CommandLine::UsageError(
                QStringLiteral("--screen must be WxH in pixels, from 360x480 to 3840x2160 either way "
                               "round, such as 1080x1920 or 1920x1080, not \"%1\"")
                    .arg(parser.value(screen)));
        options.screen = *size;
    }
    if (parser.isSet(script)) {
        options.scriptFile = parser.value(script);
        if (!QFileInfo(options.scriptFile).isFile() || !QFileInfo(options.scriptFile).isReadable())
            return CommandLine::UsageError(
                QStringLiteral("cannot read the script %1").arg(options.scriptFile));
    }
    if (parser.isSet(backend)) {
        // Strict mode keeps QUrl from repairing a malformed address.
        const QUrl url(parser.value(backend), QUrl::StrictMode);
        if (!UrlOpener::IsAllowed(url))
            return CommandLine::UsageError(
                QStringLiteral("--backend must be an http or https address, not \"%1\"")
                    .arg(parser.value(backend)));
        options.backend = url;
    }
    return options;
}

} // namespace relmap
