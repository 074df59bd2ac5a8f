#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace relmap::test {

// The real back end program on a free port, stopped with the test.
class BackendProgram
{
public:
    explicit BackendProgram(const QString &dataDir, const QStringList &options = {})
    {
        m_process.start(QStringLiteral(RELMAP_BACKEND_PROGRAM),
                        QStringList{"--listen", "127.0.0.1:0", "--data-dir", dataDir, "--hash-cost", "test",
                                    // the tests read the mails' codes from the outbox listing
                                    "--development"} +
                            options);
        EXPECT_TRUE(m_process.waitForReadyRead(20000));
        port = m_process.readLine().trimmed().toInt();
    }
    ~BackendProgram()
    {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }
    QString root() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
    int port = 0;

private:
    QProcess m_process;
};

} // namespace relmap::test
