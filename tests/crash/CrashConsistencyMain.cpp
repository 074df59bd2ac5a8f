// Kills a process that keeps saving diagrams, at random moments, and checks after each kill that the
// store opens and holds exactly the last committed state, every diagram whole.
//   crash_consistency [--trials N] [--seed S] [--dir DIR] [--target prefs|diagrams]...
#include "tests/crash/CrashTarget.h"
#include "tests/crash/CrashWorkload.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

using namespace relmap::crash;

namespace {

// Sent by the child once the store is open, before the first save.
constexpr uint64_t kReady = ~uint64_t(0);

QString storeFile(const QString &dir) { return QDir(dir).filePath(QStringLiteral("prefs.sqlite")); }

// The child: commits one generation after the other until it is killed, telling the parent each
// generation that Save() reported as committed.
int runChild(const QString &targetName, const QString &dir, int ackFd)
{
    auto target = CrashTarget::Make(targetName);
    QString error;
    if (!target->Open(storeFile(dir), &error)) {
        std::fprintf(stderr, "child: %s\n", qPrintable(error));
        return 3;
    }
    CrashWorkload workload(target->StoredGeneration());
    target->Prepare(workload);
    if (write(ackFd, &kReady, sizeof kReady) != sizeof kReady)
        return 3;
    for (;;) {
        const auto change = workload.Advance();
        if (!target->Commit(workload, change, &error)) {
            std::fprintf(stderr, "child: save of generation %llu failed: %s\n",
                         static_cast<unsigned long long>(workload.generation()), qPrintable(error));
            return 3;
        }
        const uint64_t generation = workload.generation();
        if (write(ackFd, &generation, sizeof generation) != sizeof generation)
            return 3;
    }
}

struct Trial
{
    uint64_t acknowledged = 0; // the last generation the child saw committed
    QString failure;
};

Trial killOnce(const QString &targetName, const QString &dir, uint64_t before, std::mt19937_64 &rng)
{
    Trial trial{before, {}};
    int fds[2];
    if (pipe(fds) != 0)
        return {before, QStringLiteral("pipe failed")};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const QByteArray target = targetName.toUtf8(), folder = dir.toLocal8Bit(), fd = QByteArray::number(fds[1]);
        execl("/proc/self/exe", "crash_consistency", "--child", target.constData(), folder.constData(),
              fd.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // One kill in five lands at any moment from the start, often while the store opens; the others
    // land while the child saves.
    uint64_t generation = 0;
    if (rng() % 5 == 0) {
        usleep(useconds_t(rng() % 300000));
    } else {
        while (read(fds[0], &generation, sizeof generation) == sizeof generation && generation != kReady)
            trial.acknowledged = std::max(trial.acknowledged, generation);
        usleep(useconds_t(rng() % 150000));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while (read(fds[0], &generation, sizeof generation) == sizeof generation)
        if (generation != kReady)
            trial.acknowledged = std::max(trial.acknowledged, generation);
    close(fds[0]);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        trial.failure = QStringLiteral("the saving process ended by itself (status %1)").arg(status);
    return trial;
}

// Returns the number of failed trials.
int runTarget(const QString &targetName, const QString &baseDir, int trials, uint64_t seed)
{
    const QString dir = QDir(baseDir).filePath(targetName);
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    auto target = CrashTarget::Make(targetName);
    CrashWorkload expected;
    QString error;
    if (!target->Open(storeFile(dir), &error) || !target->Populate(expected, &error)) {
        std::fprintf(stderr, "%s: cannot set up the store: %s\n", qPrintable(targetName), qPrintable(error));
        return trials;
    }
    target->Close();

    int failures = 0;
    long long firstFailingSeed = -1;
    for (int i = 0; i < trials; ++i) {
        const uint64_t trialSeed = seed + uint64_t(i);
        std::mt19937_64 rng(trialSeed);
        const Trial trial = killOnce(targetName, dir, expected.generation(), rng);
        QString failure = trial.failure;
        if (failure.isEmpty() && !target->Open(storeFile(dir), &error))
            failure = QStringLiteral("the store does not open: %1").arg(error);
        if (failure.isEmpty()) {
            // The kill may land after the commit and before the child reports it.
            const uint64_t stored = target->StoredGeneration();
            if (stored != trial.acknowledged && stored != trial.acknowledged + 1)
                failure = QStringLiteral("the store holds generation %1 after %2 was committed")
                              .arg(stored)
                              .arg(trial.acknowledged);
            else {
                while (expected.generation() < stored)
                    expected.Advance();
                failure = target->Verify(expected);
            }
        }
        target->Close();
        if (!failure.isEmpty()) {
            ++failures;
            if (firstFailingSeed < 0)
                firstFailingSeed = (long long)trialSeed;
            std::fprintf(stderr, "%s: trial seed %llu: %s\n", qPrintable(targetName),
                         static_cast<unsigned long long>(trialSeed), qPrintable(failure));
            // A store that no longer opens ends the run: later trials would all repeat the failure.
            if (!target->Open(storeFile(dir), &error))
                break;
            target->Close();
        }
    }
    std::printf("crash consistency (%s): %d trials, %d failures, %llu generations committed", qPrintable(targetName),
                trials, failures, static_cast<unsigned long long>(expected.generation()));
    if (firstFailingSeed >= 0)
        std::printf(", first failing seed %lld", firstFailingSeed);
    std::printf("\n");
    return failures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--child"))
        return runChild(args[2], args[3], args[4].toInt());

    int trials = 20;
    uint64_t seed = std::random_device{}();
    QString dir = QDir::temp().filePath(QStringLiteral("relmap-crash"));
    QStringList targets;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--trials"))
            trials = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--seed"))
            seed = args[i + 1].toULongLong();
        else if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
        else if (args[i] == QLatin1String("--target"))
            targets << args[i + 1];
        else {
            std::fprintf(stderr, "usage: crash_consistency [--trials N] [--seed S] [--dir DIR] [--target NAME]...\n");
            return 2;
        }
    }
    if (targets.isEmpty())
        targets = CrashTarget::Names();
    for (const QString &name : targets)
        if (!CrashTarget::Make(name)) {
            std::fprintf(stderr, "unknown target %s\n", qPrintable(name));
            return 2;
        }
    std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
    int failures = 0;
    for (const QString &name : targets)
        failures += runTarget(name, dir, trials, seed);
    return failures == 0 ? 0 : 1;
}
