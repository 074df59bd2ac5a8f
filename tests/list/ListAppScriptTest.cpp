#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
