/*
 * Checks the person dialog end to end by running the command line tool and the app as separate
 * processes on one temporary data directory. The tool imports a diagram, the app plays a script
 * against it, and the tool exports the result for inspection. The order matters, because each step
 * reads what the one before has stored.
 */
#include "tests/common/ProgramRun.h"
#include "tests/pictures/PictureFixtures.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using relmap::test::run;

// Replaces the file's content if it exists. A failed open is reported here but ends only this
// helper.
void write(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The real app: a new person named, given a photo through the file dialog and the cropper and a
// spouse, closed, undone and redone; the store then holds the person, the picture at the diagram's
// picture size and the spouse on both sides.
TEST(PersonDialogAppTest, ANewPersonWithPhotoAndSpouseIsStored)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    QFile source(RELMAP_TEST_DATA "/diagram.json");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray tree = source.readAll();
    // Guards the replacement below: without this text in the source nothing would be replaced, and
    // the diagram would keep a mode without family links.
    ASSERT_TRUE(tree.contains("\"Mode\": 0"));
    write(dir.filePath("tree.json"), tree.replace("\"Mode\": 0", "\"Mode\": 1"));
    ASSERT_EQ(run(RELMAP_CLI, {"--data-dir", data, "import", dir.filePath("tree.json")}, dir.path()).code, 0);
    // Orientation 6 means the picture is to be turned a quarter, so 1024 by 768 pixels stand for
    // an upright 768 by 1024 photo.
    write(dir.filePath("photo.jpg"),
          relmap::test::WithExifOrientation(relmap::test::Encoded(relmap::test::CornerMarked(1024, 768), "jpeg"), 6));
    ASSERT_TRUE(QFile::copy(RELMAP_TEST_DATA "/person-dialog.txt", dir.filePath("person-dialog.txt")));

    const auto app = run(RELMAP_APP,
                         {"--headless", "--lang", "en", "--data-dir", data, "--script", dir.filePath("person-dialog.txt")},
                         dir.path());
    ASSERT_EQ(app.code, 0) << app.err.toStdString();

    // The whole output, less the line end, is taken as one ID, so the data directory must hold
    // just the imported diagram.
    const QString id = run(RELMAP_CLI, {"--data-dir", data, "ids"}, dir.path()).out.trimmed();
    ASSERT_EQ(run(RELMAP_CLI, {"--data-dir", data, "export", id, dir.filePath("out.json")}, dir.path()).code, 0);
    QFile exported(dir.filePath("out.json"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // Parsed twice because the export carries the diagram as a string of JSON inside its own JSON.
    const QJsonObject text =
        QJsonDocument::fromJson(QJsonDocument::fromJson(exported.readAll())["DiagramJson"].toString().toUtf8())
            .object();
    QJsonObject hanako, alice;
    for (const QJsonValue &p : text["Persons"].toArray()) {
        // The new person's ID is not known beforehand, so it is found by name, while the spouse
        // has the fixed ID a.
        if (p["Name"].toString() == QStringLiteral("山田 花子"))
            hanako = p.toObject();
        if (p["ID"].toString() == "a")
            alice = p.toObject();
    }
    ASSERT_FALSE(hanako.isEmpty()) << "the redone person is stored";
    EXPECT_EQ(hanako["SpouseID"].toString(), "a");
    EXPECT_EQ(alice["SpouseID"].toString(), hanako["ID"].toString());
    const QImage picture =
        QImage::fromData(QByteArray::fromBase64(hanako["PictureBase64"].toString().toLatin1()));
    EXPECT_EQ(picture.size(), QSize(512, 512)) << "the diagram's picture size 4";
}

} // namespace
