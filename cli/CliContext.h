#pragma once

#include "platform/CommandLine.h"
#include "platform/PlatformSession.h"

#include <QTextStream>

#include <memory>

namespace relmap {

// What a command gets: its streams and, on first use, the platform session of the run (so that a
// usage error never creates a data folder or opens a store).
class CliContext
{
public:
    CliContext(const CommonOptions &options, QTextStream &out, QTextStream &err)
        : m_options(options), m_out(out), m_err(err)
    {
    }

    QTextStream &out() { return m_out; }
    QTextStream &err() { return m_err; }

    // None after printing why the session could not start; exitCode() then says how to exit.
    PlatformSession *session();
    int exitCode() const { return m_exitCode; }

    // One line on stderr, "relmap-cli: message"; returns ExitFailure.
    int Fail(const QString &message);
    // The message and the command's usage on stderr; returns ExitUsage.
    int Usage(const QString &message, const QString &usage);

private:
    CommonOptions m_options;
    QTextStream &m_out;
    QTextStream &m_err;
    std::unique_ptr<PlatformSession> m_session;
    int m_exitCode = ExitOk;
};

} // namespace relmap
