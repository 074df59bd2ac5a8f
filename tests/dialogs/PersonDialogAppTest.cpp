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

void write(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The real app: a new person named through the input method, given a photo recorded as turned a
// quarter through the file dialog and the cropper and a spouse, closed, undone, redone and reopened;
// the store then holds the person, the picture upright at the diagram's picture size and the spouse on
// both sides, and the reopened dialog showed them.
TEST(PersonDialogAppTest, ANewPersonWithPhotoAndSpouseIsStored)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    QFile source(RELMAP_TEST_DATA "/diagram.json");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray tree = source.readAll();
    ASSERT_TRUE(tree.contains("\"Mode\": 0"));
    write(dir.filePath("tree.json"), tree.replace("\"Mode\": 0", "\"Mode\": 1"));
    ASSERT_EQ(run(RELMAP_CLI, {"--data-dir", data, "import", dir.filePath("tree.json")}, dir.path()).code, 0);
    write(dir.filePath("photo.jpg"),
          relmap::test::WithExifOrientation(relmap::test::Encoded(relmap::test::CornerMarked(1024, 768), "jpeg"), 6));
    ASSERT_TRUE(QFile::copy(RELMAP_TEST_DATA "/person-dialog.txt", dir.filePath("person-dialog.txt")));

    const auto app = run(RELMAP_APP,
                         {"--headless", "--lang", "en", "--data-dir", data, "--script", dir.filePath("person-dialog.txt")},
                         dir.path());
    ASSERT_EQ(app.code, 0) << app.err.toStdString();

    // What a user would look at: the record as relmap-cli shows it, the diagram text in place.
    const QString id = run(RELMAP_CLI, {"--data-dir", data, "ids"}, dir.path()).out.trimmed();
    const auto shown = run(RELMAP_CLI, {"--data-dir", data, "show", id}, dir.path());
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    const QJsonObject text = QJsonDocument::fromJson(shown.out.toUtf8())["DiagramJson"].toObject();
    QJsonObject hanako, alice;
    for (const QJsonValue &p : text["Persons"].toArray()) {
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
    ASSERT_EQ(picture.size(), QSize(512, 512)) << "the diagram's picture size 4";
    // The photo's marked corner (top left as stored) is top right once turned upright; the centred
    // square keeps the top 64 of its 768 rows of the mark.
    const auto red = [](QColor c) { return c.red() > 180 && c.blue() < 100; };
    EXPECT_TRUE(red(picture.pixelColor(500, 10)));
    EXPECT_FALSE(red(picture.pixelColor(10, 10)));
    EXPECT_FALSE(red(picture.pixelColor(500, 500)));

    // Reopened, the picture button shows the stored picture the same way up.
    QFile dumpFile(dir.filePath("person-reopened.json"));
    ASSERT_TRUE(dumpFile.open(QIODevice::ReadOnly));
    QRect button;
    for (const QJsonValue &o : QJsonDocument::fromJson(dumpFile.readAll()).array())
        if (o["path"].toString().endsWith("Body/ImagePanel/ImageButton")) {
            const QJsonArray r = o["rect"].toArray();
            button = QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble()).toRect();
        }
    ASSERT_FALSE(button.isEmpty());
    const QImage shot(dir.filePath("person-reopened.png"));
    EXPECT_TRUE(red(shot.pixelColor(button.right() - button.width() / 10, button.top() + button.height() / 30)));
    EXPECT_FALSE(red(shot.pixelColor(button.left() + button.width() / 10, button.top() + button.height() / 30)));
}

} // namespace
