/*
 * Runs the built command line tool and the app as separate processes and judges them by exit code,
 * output and the files left in a temporary folder. Each test first imports a sample diagram
 * through the tool, which fills the data folder that the later run reads. File formats are
 * recognised by their first bytes, while picture sizes show whether the trim was applied.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/common/ProgramRun.h"

namespace {

using relmap::test::ProgramRun;
using relmap::test::run;

// Returns the id the tool prints. A failed import is recorded without stopping the caller, since
// gtest's fatal checks cannot be used in a function that returns a value.
QString import(const QString &data, const char *file, const QString &workDir)
{
    const ProgramRun r = run(RELMAP_CLI, {"--data-dir", data, "import", QString::fromUtf8(file)}, workDir);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.out.trimmed();
}

// A file that cannot be opened gives an empty array, so a comparison with the expected bytes fails
// without a check of its own.
QByteArray head(const QString &file, int n)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

TEST(ShareProgramTest, CliRendersEveryFormat)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    const QString id = import(data, RELMAP_TEST_DATA "/../../lines/data/correlation.json", dir.path());

    struct Case
    {
        QStringList extra;
        const char *file;
        QByteArray magic;
    };
    for (const Case &c : {Case{{}, "c.png", "\x89PNG"}, Case{{}, "c.svg", "<?xml"}, Case{{}, "c.pdf", "%PDF"},
                          Case{{"--margin-print", "on"}, "whole.png", "\x89PNG"}}) {
        SCOPED_TRACE(c.file);
        const ProgramRun r =
            run(RELMAP_CLI, QStringList{"--data-dir", data, "render", id, c.file} + c.extra, dir.path());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(head(dir.filePath(c.file), c.magic.size()), c.magic);
    }
    // The trim keeps the nodes plus a margin; margin print keeps the whole 64 x 64 canvas.
    EXPECT_LT(QImage(dir.filePath("c.png")).width(), 2560);
    EXPECT_EQ(QImage(dir.filePath("whole.png")).size(), QSize(2560, 2560));

    struct Refusal
    {
        QStringList args;
        int code;
    };
    // An unknown diagram is a failure with code 1; an unsupported extension, a missing file name
    // and a switch value that is not accepted are usage errors with code 2.
    for (const Refusal &c :
         {Refusal{{"render", "nope", "x.png"}, 1}, Refusal{{"render", id, "x.gif"}, 2},
          Refusal{{"render", id}, 2}, Refusal{{"render", id, "x.png", "--margin-print", "yes"}, 2}}) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramRun r = run(RELMAP_CLI, QStringList{"--data-dir", data} + c.args, dir.path());
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains("relmap-cli: ")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));
    }
}

// The real app, headless: the header's share button and every choice of the panel, the save dialogs
// answered by the script.
TEST(ShareProgramTest, AppSharesThroughThePanel)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    import(data, RELMAP_TEST_DATA "/../../lines/data/family-tree.json", dir.path());
    const QString script = dir.filePath("share.txt");
    ASSERT_TRUE(QFile::copy(RELMAP_TEST_DATA "/share.txt", script));
    ASSERT_TRUE(QDir(dir.path()).mkpath("out"));
    const ProgramRun app =
        run(RELMAP_APP, {"--headless", "--lang", "en", "--data-dir", data, "--script", script}, dir.path());
    ASSERT_EQ(app.code, 0) << app.err.toStdString();

    const QImage image(data + "/image.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(app.out.contains("open " + data + "/image.png")) << app.out.toStdString();
    EXPECT_EQ(head(dir.filePath("out/picture.pdf"), 4), "%PDF");
    // The literal is split after the mark because the hex escape would otherwise take in the digit
    // 0; three mark bytes and six characters make the nine read.
    EXPECT_EQ(head(dir.filePath("out/tree.ged"), 9), "\xEF\xBB\xBF"
                                                     "0 HEAD")
        << "UTF-8 with its mark, as genealogy programs read it";
    EXPECT_TRUE(QFile::exists(dir.filePath("out/picture.svg")));
    EXPECT_TRUE(head(dir.filePath("out/diagram.json"), 1 << 20).contains("\"DiagramJson\""));
    QFile analytics(data + "/analytics.jsonl");
    ASSERT_TRUE(analytics.open(QIODevice::ReadOnly));
    EXPECT_TRUE(analytics.readAll().contains("\"event\":\"share_diagram\""));
}

} // namespace
