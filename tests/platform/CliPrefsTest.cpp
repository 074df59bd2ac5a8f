/*
 * Drives the command line program as a child process and checks its exit code, stdout and stderr
 * for the prefs commands. The helper collects one run, and the two tests feed it tables of
 * arguments. The first table is a sequence: its rows share one data folder, so what one run
 * stores, the next run reads from disk. The second gives the program files it has to reject and
 * then checks that the damaged store was left as it was.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CliRun
{
    // Stays outside the codes the tables expect (0, 1 and 2), so a crashed run cannot pass for an
    // ordinary failure.
    int code = -1;
    QString out;
    QString err;
};

// Starts a fresh process for each call, so nothing carries over between runs except what is on
// disk. Output is decoded as UTF-8, which the Japanese rows depend on.
CliRun cli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(RELMAP_CLI), arguments);
    // A timeout is recorded without ending the test, and the result is still built from whatever
    // the process has written so far.
    EXPECT_TRUE(process.waitForFinished(30000)) << arguments.join(' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Each step runs the real program on one data folder, in order.
TEST(CliPrefsTest, RoundTripsThroughTheStore)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    // Text outside ASCII takes the whole way: program argument, store, stdout and error message.
    const QString name = QStringLiteral("名前");
    const QString value = QStringLiteral("相関図 ✓ — 家系図");
    struct Step
    {
        QStringList arguments;
        int code;
        QString out;
        const char *err = ""; // part of stderr; stderr must be empty when this is
    };
    // The order matters: the gets need the earlier sets, and the second delete fails because the
    // first one worked. 4294967296 is 2^32, which would turn into 0 if cut to 32 bits; the get
    // after the two refused numbers must still give -7. The list is sorted by name and gives a
    // text's size in UTF-8 bytes, not characters: the value has 11 characters but 27 bytes. In
    // these rows a missing preference exits with 1 and a wrong command line with 2.
    const Step steps[] = {
        {{"prefs", "set", name, value}, 0, ""},
        {{"prefs", "get", name}, 0, value + "\n"},
        {{"prefs", "set-int", "AppKickCount", "-7"}, 0, ""},
        {{"prefs", "get", "AppKickCount"}, 0, "-7\n"},
        {{"prefs", "set", "empty", ""}, 0, ""},
        {{"prefs", "list"},
         0,
         "AppKickCount\tint\t-7\nempty\ttext\t0 bytes\n" + name + "\ttext\t" +
             QString::number(value.toUtf8().size()) + " bytes\n"},
        {{"prefs", "delete", name}, 0, ""},
        {{"prefs", "get", name}, 1, "", "no preference \"名前\""},
        {{"prefs", "delete", name}, 1, "", "no preference"},
        {{"prefs", "set-int", "AppKickCount", "12x"}, 2, "", "not a 32-bit integer"},
        {{"prefs", "set-int", "AppKickCount", "4294967296"}, 2, "", "not a 32-bit integer"},
        {{"prefs", "get", "AppKickCount"}, 0, "-7\n"},
        {{"prefs", "get"}, 2, "", "takes 1 argument"},
        {{"prefs", "rename", "a", "b"}, 2, "", "unknown prefs verb"},
        {{"prefs"}, 2, "", "needs a verb"},
        {{"nonsense"}, 2, "", "unknown command"},
        {{"--lang", "xx", "prefs", "list"}, 2, "", "--lang must be en or ja"},
    };
    for (const auto &step : steps) {
        const CliRun run = cli(QStringList{"--data-dir", data} + step.arguments);
        const std::string what = step.arguments.join(' ').toStdString();
        EXPECT_EQ(run.code, step.code) << what << "\n" << run.err.toStdString();
        EXPECT_EQ(run.out, step.out) << what;
        if (*step.err) {
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(step.err)))
                << what << ": " << run.err.toStdString();
            // Code 1 must give exactly one line; a usage error with code 2 may print more.
            if (step.code == 1) {
                EXPECT_EQ(run.err.count('\n'), 1) << "one line on stderr: " << run.err.toStdString();
            }
        } else {
            EXPECT_EQ(run.err, QString()) << what;
        }
    }
}

TEST(CliPrefsTest, RefusesWhatItCannotUse)
{
    QTemporaryDir dir;
    // Carries the store's own file name, so passing its folder as the data folder makes the
    // program open it.
    QFile damaged(dir.filePath(QStringLiteral("prefs.sqlite")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("this is no database");
    // Closing writes the buffered bytes out before the child process reads the file.
    damaged.close();
    QFile settings(dir.filePath(QStringLiteral("settings.json")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("{\"apiKey\": ");
    settings.close();

    struct Case
    {
        QStringList arguments;
        int code;
        QString err;
    };
    // In order: a data folder with a damaged store, a plain file given as the data folder, and
    // settings cut off in mid-object. Each message must name the file at fault, and bad settings
    // exit with 2 instead of 1.
    const Case cases[] = {
        {{"--data-dir", dir.path(), "prefs", "list"}, 1, damaged.fileName()},
        {{"--data-dir", damaged.fileName(), "prefs", "list"}, 1, damaged.fileName()},
        {{"--settings", settings.fileName(), "--data-dir", dir.filePath("fresh"), "prefs", "list"},
         2,
         settings.fileName()},
    };
    for (const auto &c : cases) {
        const CliRun run = cli(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments.join(' ').toStdString() << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
    }
    // A refused store must not be replaced by a new empty one, as the user's data might still be
    // recoverable from it.
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), QByteArray("this is no database"));
}

} // namespace
