/*
 * Starts the platform session on first request and hands out the same one afterwards; failures are
 * printed to the error stream and returned as exit codes, so a command can end with the call
 * itself.
 */
#include "cli/CliContext.h"

#include <QCoreApplication>

namespace relmap {

PlatformSession *CliContext::session()
{
    if (m_session)
        return m_session.get();
    // An earlier start failed, so a further call neither retries nor prints again.
    if (m_exitCode != ExitOk)
        return nullptr;
    auto started = PlatformSession::Start(m_options, PlatformSession::Analytics::InMemory);
    if (auto *exit = std::get_if<CommandLineExit>(&started)) {
        m_err << QCoreApplication::applicationName() << ": " << exit->text << Qt::endl;
        m_exitCode = exit->code;
        return nullptr;
    }
    m_session = std::move(std::get<std::unique_ptr<PlatformSession>>(started));
    return m_session.get();
}

int CliContext::Fail(const QString &message)
{
    m_err << QCoreApplication::applicationName() << ": " << message << Qt::endl;
    return ExitFailure;
}

int CliContext::Usage(const QString &message, const QString &usage)
{
    m_err << QCoreApplication::applicationName() << ": " << message << Qt::endl
          << "Usage: " << QCoreApplication::applicationName() << ' ' << usage << Qt::endl;
    return ExitUsage;
}

} // namespace relmap
