#include "tests/common/ProgramRun.h"
#include "tests/pictures/PictureFixtures.h"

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

QImage pictureOf(const QJsonArray &records, const QString &name)
{
    for (const QJsonValue &r : records)
        if (r["Name"].toString() == name)
            return QImage::fromData(QByteArray::fromBase64(r["PictureBase64"].toString().toLatin1()));
    return {};
}

// The real app: files dropped through Qt's drag events and a picture pasted through the real
// paste key go the way a picked file goes (upright, cropped, sized; an unreadable one refused with
// the message), into the person and the relation the store then holds.
TEST(PictureDropAppTest, DroppedAndPastedPicturesAreReadCroppedAndStored)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    ASSERT_EQ(run(RELMAP_CLI, {"--data-dir", data, "import", RELMAP_TEST_DATA "/diagram.json"}, dir.path()).code, 0);
    write(dir.filePath("photo.jpg"),
          relmap::test::WithExifOrientation(relmap::test::Encoded(relmap::test::CornerMarked(1024, 768), "jpeg"), 6));
    QImage square(300, 300, QImage::Format_RGB32);
    square.fill(QColor(20, 160, 60));
    write(dir.filePath("square.png"), relmap::test::Encoded(square, "png"));
    write(dir.filePath("notes.png"), "not a picture\n");
    ASSERT_TRUE(QFile::copy(RELMAP_TEST_DATA "/picture-drop.txt", dir.filePath("picture-drop.txt")));

    const auto app = run(RELMAP_APP,
                         {"--headless", "--lang", "en", "--data-dir", data, "--script", dir.filePath("picture-drop.txt")},
                         dir.path());
    ASSERT_EQ(app.code, 0) << app.err.toStdString();

    QFile dump(dir.filePath("unreadable.json"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    QString message;
    for (const QJsonValue &o : QJsonDocument::fromJson(dump.readAll()).array())
        if (o["path"].toString() == "MsgCanvas/MsgBox/Box/Content/Message")
            message = o["text"].toString();
    EXPECT_EQ(message, "The picture could not be read. Choose a PNG or JPEG picture of at most 8192 pixels a side.");

    const QString id = run(RELMAP_CLI, {"--data-dir", data, "ids"}, dir.path()).out.trimmed();
    ASSERT_EQ(run(RELMAP_CLI, {"--data-dir", data, "export", id, dir.filePath("out.json")}, dir.path()).code, 0);
    QFile exported(dir.filePath("out.json"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QJsonObject text =
        QJsonDocument::fromJson(QJsonDocument::fromJson(exported.readAll())["DiagramJson"].toString().toUtf8())
            .object();
    // The paste came last and replaced the dropped photo; the refused file changed nothing.
    const QImage person = pictureOf(text["Persons"].toArray(), QStringLiteral("写真 Drop"));
    ASSERT_EQ(person.size(), QSize(512, 512));
    EXPECT_EQ(person.pixelColor(256, 256), QColor(20, 160, 60));
    // The photo upright: its marked top-left corner turned to the top right, then cut square from the middle.
    const QImage relation = pictureOf(text["Relations"].toArray(), QStringLiteral("Dropped"));
    ASSERT_EQ(relation.size(), QSize(512, 512));
    EXPECT_GT(relation.pixelColor(500, 10).red(), 150);
    EXPECT_LT(relation.pixelColor(10, 10).red(), 100);
}

} // namespace
