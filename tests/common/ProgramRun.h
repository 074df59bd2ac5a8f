#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace relmap::test {

// One run of a program of the build (the app, relmap-cli, the back end), as a user would start it.
struct ProgramRun
{
    int code = -1; // -1 when it crashed or did not end in time
    QString out, err;
};

inline ProgramRun run(const char *program, const QStringList &arguments, const QString &workDir)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.start(QString::fromUtf8(program), arguments);
    // Generous: an app script on a loaded two-core machine.
    EXPECT_TRUE(process.waitForFinished(120000)) << program;
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace relmap::test
