#include "platform/QuitSignals.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

std::unique_ptr<QProcess> startProbe(const QStringList &args)
{
    auto probe = std::make_unique<QProcess>();
    probe->start(QStringLiteral(RELMAP_QUIT_PROBE), args);
    EXPECT_TRUE(probe->waitForStarted(10000));
    // The quit handling is in place once it says so.
    EXPECT_TRUE(probe->waitForReadyRead(10000));
    EXPECT_EQ(probe->readAllStandardOutput().trimmed(), "ready");
    return probe;
}

// A main thread that answers quits through its own work: what it saves is there, and it ends at once.
TEST(QuitSignalsTest, SignalQuitsThroughTheMainThreadWhenItAnswers)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("saved"));
        auto probe = startProbe({QStringLiteral("answer"), saved});
        ::kill(pid_t(probe->processId()), signal);
        ASSERT_TRUE(probe->waitForFinished(4000));
        EXPECT_EQ(probe->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe->exitCode(), 0);
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "saved");
    }
}

// A main thread that never comes back cannot hold a quit up: the program ends after the grace time,
// says why, and tells by its status what asked for the quit.
TEST(QuitSignalsTest, BusyMainThreadIsEndedAfterTheGraceTime)
{
    struct Case
    {
        const char *mode;
        int signal; // 0: none, the quit came from the main thread
        int status;
    };
    const Case cases[] = {
        {"busy", SIGTERM, 128 + SIGTERM},
        {"busy", SIGINT, 128 + SIGINT},
        {"busy-after-quit", 0, relmap::QuitSignals::kForcedExitStatus},
    };
    // All at once: each waits out the same grace time.
    std::vector<std::unique_ptr<QProcess>> probes;
    QElapsedTimer clock;
    for (const Case &c : cases) {
        probes.push_back(startProbe({QString::fromLatin1(c.mode)}));
        if (c.signal)
            ::kill(pid_t(probes.back()->processId()), c.signal);
    }
    clock.start();
    const qint64 grace = std::chrono::milliseconds(relmap::QuitSignals::kGrace).count();
    for (size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE(cases[i].mode);
        QProcess &probe = *probes[i];
        ASSERT_TRUE(probe.waitForFinished(int(grace) + 20000));
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), cases[i].status);
        EXPECT_TRUE(probe.readAllStandardError().contains("did not finish within 5 s"));
    }
    // Not before the grace time was up (the last probe was asked a moment after the clock started).
    EXPECT_GE(clock.elapsed(), grace - 500);
}

} // namespace
