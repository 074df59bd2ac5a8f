/*
 * Tests the command line tool's diagram commands by running it as a new process for each command.
 * Nothing stays in memory between runs, so each step sees what earlier ones left in the data
 * folder, and the order of calls within a test matters. The prefs command serves to plant older or
 * damaged records and to read stored text exactly. Results are judged by exit code, where 1 is a
 * failure and 2 wrong usage, and by the two output streams.
 */
#include "model/Diagram.h"
#include "storage/PrefsUtility.h"
#include "storage/SaveDiagramHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace relmap;

namespace {

struct CliRun
{
    int code = -1;
    QString out;
    QString err;
};

class CliDiagramsTest : public ::testing::Test
{
protected:
    // Waits up to 30 seconds for the tool, which is always pointed at this test's data folder. A
    // crashed process gives -1, a code that none of the tests expect.
    CliRun cli(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(RELMAP_CLI), QStringList{"--data-dir", data} + arguments);
        EXPECT_TRUE(process.waitForFinished(30000)) << arguments.join(' ').toStdString();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // The file is closed when the function returns, so its content is written out before the tool
    // is started with the path.
    QString file(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    QTemporaryDir dir;
    // Built from dir, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    const QString data = dir.filePath(QStringLiteral("data"));
};

} // namespace

TEST_F(CliDiagramsTest, ImportListShowExportAndIds)
{
    // The title's 5 characters take 13 bytes in UTF-8, so the size in the listing, compared with
    // the file's, shows that bytes are counted and not characters.
    const QString title = QStringLiteral("家系図 ✓");
    const QString bare = file(
        "bare.json",
        QStringLiteral("{\"Config\":{\"Title\":\"%1\"},\"Persons\":[{\"ID\":\"p1\"}]}").arg(title).toUtf8());
    const CliRun imported = cli({"import", bare});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    const QString id = imported.out.trimmed();
    ASSERT_EQ(id.size(), 32);

    const CliRun list = cli({"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, QStringLiteral("%1\t%2\tPrivate\t%3\n").arg(id, title).arg(QFileInfo(bare).size()));

    const CliRun show = cli({"show", id});
    EXPECT_EQ(show.code, 0);
    EXPECT_TRUE(show.out.contains(QStringLiteral("\"Name\": \"%1\"").arg(title))) << show.out.toStdString();
    EXPECT_TRUE(show.out.contains(QStringLiteral("\"Title\": \"%1\"").arg(title)))
        << "diagram text shown as JSON";

    // An exported record comes back as a second entry: its id is taken, so it gets a new one.
    const QString exported = dir.filePath("exported.json");
    ASSERT_EQ(cli({"export", id, exported}).code, 0);
    const CliRun again = cli({"import", exported});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    const QString second = again.out.trimmed();
    EXPECT_NE(second, id);
    EXPECT_EQ(cli({"ids"}).out, id + "\n" + second + "\n");
    EXPECT_EQ(cli({"list"}).out.count(title), 2);
}

TEST_F(CliDiagramsTest, FailuresAndBadUsageHaveTheirExitCodes)
{
    struct Step
    {
        QStringList arguments;
        int code;
        const char *err;
    };
    // The input files are written while this table is built, before the first command runs.
    const Step steps[] = {
        {{"show"}, 2, "show takes 1 argument"},
        {{"export", "x"}, 2, "export takes 2 argument"},
        {{"list", "extra"}, 2, "list takes 0 argument"},
        {{"show", "0123456789abcdef0123456789abcdef"}, 1, "no diagram"},
        {{"import", dir.filePath("missing.json")}, 1, "cannot read"},
        {{"import", file("notjson.json", "{\"Config\":")}, 1, "not a JSON object"},
        {{"import", file("badtext.json", "{\"Persons\":[{\"Name\":3}]}")}, 1, "\"Name\" is not a text"},
        {{"import", file("badpicture.json", "{\"Persons\":[{\"PictureBase64\":\"AAAA\"}]}")},
         1,
         "neither PNG nor JPEG"},
        {{"import", file("record.json", "{\"ID\":\"x\",\"DiagramJson\":\"\"}")},
         1,
         "diagram text cannot be read"},
    };
    for (const Step &step : steps) {
        const CliRun run = cli(step.arguments);
        const std::string what = step.arguments.join(' ').toStdString();
        EXPECT_EQ(run.code, step.code) << what;
        EXPECT_TRUE(run.err.contains(QLatin1String(step.err))) << what << ": " << run.err.toStdString();
        // Wrong usage prints two lines to the error stream, a failure just one.
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), step.code == 2 ? 2 : 1) << what;
    }
    // None of the refused imports may have left an entry behind.
    EXPECT_EQ(cli({"ids"}).out, QString());
}

TEST_F(CliDiagramsTest, OlderLayoutIsConvertedAndDamagedRecordsAreReported)
{
    Diagram older;
    older.Name = QStringLiteral("older");
    const QString olderRecord = SaveDiagramHelper::MakeJsonFromDiagram(older);
    // The older layout keeps the records in one serialized list under Diagrams; the later steps
    // address each record by its own key, ds followed by the id.
    ASSERT_EQ(cli({"prefs", "set", "Diagrams", PrefsUtility::Serialize({olderRecord})}).code, 0);
    const CliRun list = cli({"list"});
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.startsWith(older.ID + "\tolder\t"));
    EXPECT_EQ(cli({"ids"}).out, older.ID + "\n");

    const CliRun imported = cli({"import", file("bare.json", "{\"Config\":{\"Title\":\"new\"}}")});
    ASSERT_EQ(imported.code, 0);
    ASSERT_EQ(cli({"prefs", "set", "ds" + older.ID, "{damaged"}).code, 0);
    // One unreadable record does not stop the listing: the good entry is printed, the damaged one
    // is named on the error stream, and the exit code becomes 1.
    const CliRun damaged = cli({"list"});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_TRUE(damaged.out.contains(QStringLiteral("\tnew\t")));
    EXPECT_TRUE(damaged.err.contains(older.ID)) << damaged.err.toStdString();
    EXPECT_EQ(cli({"show", older.ID}).code, 1);

    // Saving another diagram keeps the damaged one listed and untouched.
    ASSERT_EQ(cli({"import", file("third.json", "{\"Config\":{\"Title\":\"third\"}}")}).code, 0);
    EXPECT_EQ(cli({"ids"}).out.split('\n', Qt::SkipEmptyParts).first(), older.ID);
    EXPECT_EQ(cli({"prefs", "get", "ds" + older.ID}).out, QStringLiteral("{damaged\n"));
}

// Copy and delete as the list screen makes them: one record written or removed, the others as
// they were; a diagram whose text turns out damaged is reported, kept, and never copied.
TEST_F(CliDiagramsTest, CopyAndDeleteTouchOneRecord)
{
    const QString first = cli({"import", file("a.json", "{\"Config\":{\"Title\":\"a\"}}")}).out.trimmed();
    const QString second = cli({"import", file("b.json", "{\"Config\":{\"Title\":\"b\"},\"Persons\":[]}")}).out.trimmed();
    const QString firstRecord = cli({"prefs", "get", "ds" + first}).out;
    const QString secondRecord = cli({"prefs", "get", "ds" + second}).out;

    // The language is fixed so that the copy's name can be compared word for word.
    const CliRun copied = cli({"--lang", "en", "copy", second});
    ASSERT_EQ(copied.code, 0) << copied.err.toStdString();
    const QString copy = copied.out.trimmed();
    EXPECT_EQ(cli({"ids"}).out, first + "\n" + second + "\n" + copy + "\n");
    // The text imported for b is 37 bytes long, and the copy has the same size although its name
    // is longer: the name changes in the record, not in the title inside the diagram text.
    EXPECT_EQ(cli({"list"}).out.split('\n')[2], QStringLiteral("%1\tb (copy)\tPrivate\t%2").arg(copy).arg(37));
    EXPECT_EQ(cli({"prefs", "get", "ds" + first}).out, firstRecord);
    EXPECT_EQ(cli({"prefs", "get", "ds" + second}).out, secondRecord);

    ASSERT_EQ(cli({"delete", first}).code, 0);
    EXPECT_EQ(cli({"ids"}).out, second + "\n" + copy + "\n");
    EXPECT_EQ(cli({"prefs", "get", "ds" + first}).code, 1);
    EXPECT_EQ(cli({"prefs", "get", "ds" + second}).out, secondRecord);
    // Deleting an id that is already gone is a failure, not a silent success.
    EXPECT_EQ(cli({"delete", first}).code, 1);

    // The members read, the text does not.
    const QString damaged = QStringLiteral("{\"Name\":\"b\",\"DiagramJson\":\"\\q\"}");
    // The value holds the escape \q, which JSON does not know, so the damage sits inside the
    // diagram text while the record around it can still be taken apart.
    ASSERT_EQ(cli({"prefs", "set", "ds" + second, damaged}).code, 0);
    const CliRun list = cli({"list"});
    EXPECT_EQ(list.code, 1);
    EXPECT_EQ(list.out, QStringLiteral("%1\tb (copy)\tPrivate\t37\n").arg(copy));
    EXPECT_TRUE(list.err.contains(second)) << list.err.toStdString();
    EXPECT_EQ(cli({"show", second}).code, 1);
    EXPECT_EQ(cli({"copy", second}).code, 1);
    EXPECT_EQ(cli({"ids"}).out, second + "\n" + copy + "\n");
    EXPECT_EQ(cli({"prefs", "get", "ds" + second}).out, damaged + "\n");
}
