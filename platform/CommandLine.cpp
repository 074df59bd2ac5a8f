/*
 * Builds the option parser the programs share, checks the common options and describes early exits
 * as values. The constructor registers the shared options, callers add their own, then Parse reads
 * the arguments and fills the common options. Nothing here ends the process: Print writes the text
 * of an exit and hands its code back to the caller.
 */
#include "CommandLine.h"

#include "platform/AppVersion.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace relmap {

namespace {

const QString kDataDir = QStringLiteral("data-dir");
const QString kSettings = QStringLiteral("settings");
const QString kLang = QStringLiteral("lang");

QString programName()
{
    return QCoreApplication::applicationName();
}

} // namespace

int CommandLineExit::Print() const
{
    if (!text.isEmpty()) {
        QTextStream stream(code == ExitOk ? stdout : stderr);
        stream << text;
        // The version and usage texts have no final newline; a text that already has one gets no
        // second.
        if (!text.endsWith(QLatin1Char('\n')))
            stream << Qt::endl;
    }
    return code;
}

CommandLine::CommandLine(const QString &description)
{
    m_parser.setApplicationDescription(description);
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOption({kDataDir, QStringLiteral("Keep the app's data in <dir> (created when missing)."),
                        QStringLiteral("dir")});
    m_parser.addOption({kSettings,
                        QStringLiteral("Overlay the built-in settings with the JSON object in <file>."),
                        QStringLiteral("file")});
    m_parser.addOption({kLang,
                        QStringLiteral("Show texts in <lang> (en or ja) instead of the system language."),
                        QStringLiteral("lang")});
}

std::optional<CommandLineExit> CommandLine::Parse(const QStringList &arguments)
{
    // parse() reports errors through its result, whereas process() would print them and exit. An
    // unknown option fails here even beside --help.
    if (!m_parser.parse(arguments))
        return UsageError(m_parser.errorText());
    if (m_parser.isSet(QStringLiteral("help")))
        return CommandLineExit{ExitOk, m_parser.helpText()};
    if (m_parser.isSet(QStringLiteral("version")))
        return CommandLineExit{ExitOk, programName() + QLatin1Char(' ') + AppVersion()};

    // Starts from empty so a second Parse does not keep the language of an earlier one.
    m_common = {};
    m_common.dataDir = m_parser.value(kDataDir);
    m_common.settingsFile = m_parser.value(kSettings);
    // Tells an option given with an empty value, as in --data-dir=, from one not given, which
    // leaves the default in place.
    if (m_parser.isSet(kDataDir) && m_common.dataDir.isEmpty())
        return UsageError(QStringLiteral("--data-dir needs a folder"));
    if (m_parser.isSet(kSettings) && m_common.settingsFile.isEmpty())
        return UsageError(QStringLiteral("--settings needs a file"));
    if (m_parser.isSet(kLang)) {
        const QString lang = m_parser.value(kLang);
        if (lang == QLatin1String("en"))
            m_common.language = SystemLanguage::English;
        else if (lang == QLatin1String("ja"))
            m_common.language = SystemLanguage::Japanese;
        else
            return UsageError(QStringLiteral("--lang must be en or ja, not \"%1\"").arg(lang));
    }
    return std::nullopt;
}

CommandLineExit CommandLine::UsageError(const QString &message)
{
    // Both texts go in through one arg() call, so a %2 inside message, from a quoted value for
    // example, is left as it is.
    return {ExitUsage,
            QStringLiteral("%1: %2\nTry '%1 --help' for more information.").arg(programName(), message)};
}

} // namespace relmap
