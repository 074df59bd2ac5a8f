#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "SyntheticTree.h"
#include "tests/common/ProgramRun.h"

namespace {

using relmap::test::ProgramRun;
using relmap::test::run;

// Rows shown in a scene dump.
int rowsIn(const QString &dumpFile)
{
    QFile file(dumpFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int rows = 0;
    const QJsonArray objects = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &o : objects)
        rows += o["tag"].toString() == "ListViewItem" && o["active"].toBool();
    return rows;
}

// The real app driven by a script: a new diagram, then copy and delete through the list's buttons and
// message boxes; the store is read afterwards by relmap-cli.
TEST(ListAppScriptTest, AddCopyDeleteReachTheStore)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    // Dumps land beside the script.
    const QString script = dir.filePath("script.txt");
    ASSERT_TRUE(QFile::copy(RELMAP_TEST_DATA "/add-copy-delete.txt", script));
    const ProgramRun app =
        run(RELMAP_APP, {"--headless", "--lang", "en", "--data-dir", data, "--script", script}, dir.path());
    ASSERT_EQ(app.code, 0) << app.err.toStdString();

    // The new diagram lived only in memory until the copy saved the list: two rows, then one.
    EXPECT_EQ(rowsIn(dir.filePath("copied.json")), 2);
    EXPECT_EQ(rowsIn(dir.filePath("deleted.json")), 1);

    const ProgramRun list = run(RELMAP_CLI, {"--data-dir", data, "list"}, dir.path());
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_EQ(list.out.trimmed().split('\n').size(), 1) << list.out.toStdString();
    const ProgramRun kicks =
        run(RELMAP_CLI, {"--data-dir", data, "prefs", "get", "AppKickCount"}, dir.path());
    EXPECT_EQ(kicks.out.trimmed(), "4");
}

// The list's Import under automation: a tree comes in while the progress panel shows, and a second,
// larger one is cancelled and leaves nothing in the store.
TEST(ListAppScriptTest, ImportShowsItsProgressAndACancelledImportLeavesNoTrace)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    const QString script = dir.filePath("script.txt");
    ASSERT_TRUE(QFile::copy(RELMAP_TEST_DATA "/import-progress.txt", script));
    for (const auto &[name, persons] : {std::pair{"small.ged", 10000}, std::pair{"big.ged", 100000}}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(relmap::testing::SyntheticGedcom(persons));
    }
    const ProgramRun app =
        run(RELMAP_APP, {"--headless", "--lang", "en", "--data-dir", data, "--script", script}, dir.path());
    ASSERT_EQ(app.code, 0) << app.err.toStdString();

    auto objects = [&](const char *dump) {
        QFile file(dir.filePath(QString::fromLatin1(dump)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << dump;
        return QJsonDocument::fromJson(file.readAll()).array();
    };
    auto find = [](const QJsonArray &all, const QString &path) {
        for (const QJsonValue &o : all)
            if (o["path"].toString() == path)
                return o.toObject();
        return QJsonObject();
    };
    const QJsonArray importing = objects("importing.json");
    const QJsonObject job = find(importing, "Canvas/ImportJob");
    ASSERT_FALSE(job.isEmpty());
    EXPECT_GE(job["value"].toDouble(-1), 0.0);
    EXPECT_LE(job["value"].toDouble(2), 1.0);
    EXPECT_EQ(find(importing, "Canvas/ImportProgress/Title")["text"].toString(), "Importing small.ged…");
    EXPECT_TRUE(find(importing, "Canvas/ImportProgress/CancelButton")["active"].toBool());

    EXPECT_EQ(rowsIn(dir.filePath("imported.json")), 1);
    EXPECT_TRUE(find(objects("imported.json"), "Canvas/ImportProgress").isEmpty());
    EXPECT_EQ(rowsIn(dir.filePath("cancelled.json")), 1);
    EXPECT_TRUE(find(objects("cancelled.json"), "Canvas/ImportProgress").isEmpty());

    const ProgramRun list = run(RELMAP_CLI, {"--data-dir", data, "list"}, dir.path());
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    const QStringList lines = list.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1) << list.out.toStdString();
    EXPECT_TRUE(lines[0].contains("small")) << lines[0].toStdString();
}

// SIGTERM while a tree is being read: the worker is stopped, the app ends normally and well inside
// its five seconds, and nothing of the tree is in the store.
TEST(ListAppScriptTest, QuittingDuringAnImportStopsItCleanly)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    const QString script = dir.filePath("script.txt");
    ASSERT_TRUE(QFile::copy(RELMAP_TEST_DATA "/import-quit.txt", script));
    {
        QFile file(dir.filePath("big.ged"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(relmap::testing::SyntheticGedcom(200000));
    }
    QProcess app;
    app.setWorkingDirectory(dir.path());
    app.start(RELMAP_APP, {"--headless", "--lang", "en", "--data-dir", data, "--script", script});
    ASSERT_TRUE(app.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(dir.filePath("importing.json")) && waited.elapsed() < 60000 &&
           app.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(dir.filePath("importing.json"))) << app.readAllStandardError().toStdString();
    QElapsedTimer stopping;
    stopping.start();
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_LT(stopping.elapsed(), 5000);
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    const ProgramRun list = run(RELMAP_CLI, {"--data-dir", data, "list"}, dir.path());
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.trimmed().isEmpty()) << list.out.toStdString();
}

} // namespace
