#include "tests/common/ProgramRun.h"
#include "tests/pictures/PictureFixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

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

// The script of the test data run through the app on that data folder, with the photo it picks: a
// 1024 x 768 JPEG whose top left corner is marked, recorded as turned a quarter (EXIF orientation 6).
relmap::test::ProgramRun runWithPhoto(const QTemporaryDir &dir, const QString &data, const char *script)
{
    write(dir.filePath("photo.jpg"),
          relmap::test::WithExifOrientation(
              relmap::test::Encoded(relmap::test::CornerMarked(1024, 768), "jpeg"), 6));
    EXPECT_TRUE(QFile::copy(QString(RELMAP_TEST_DATA "/") + script, dir.filePath(script)));
    return run(RELMAP_APP,
               {"--headless", "--lang", "en", "--data-dir", data, "--script", dir.filePath(script)},
               dir.path());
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
    const auto app = runWithPhoto(dir, data, "person-dialog.txt");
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
    EXPECT_TRUE(
        red(shot.pixelColor(button.right() - button.width() / 10, button.top() + button.height() / 30)));
    EXPECT_FALSE(
        red(shot.pixelColor(button.left() + button.width() / 10, button.top() + button.height() / 30)));
}

// The diagram text of each stored diagram by its title, as relmap-cli shows it.
std::map<QString, QJsonObject> shownByTitle(const QString &data, const QString &workDir)
{
    std::map<QString, QJsonObject> out;
    for (const QString &id :
         run(RELMAP_CLI, {"--data-dir", data, "ids"}, workDir).out.split('\n', Qt::SkipEmptyParts)) {
        const auto shown = run(RELMAP_CLI, {"--data-dir", data, "show", id}, workDir);
        EXPECT_EQ(shown.code, 0) << shown.err.toStdString();
        const QJsonObject text = QJsonDocument::fromJson(shown.out.toUtf8())["DiagramJson"].toObject();
        out[text["Config"]["Title"].toString()] = text;
    }
    return out;
}

std::map<QString, QJsonObject> byName(const QJsonArray &records)
{
    std::map<QString, QJsonObject> out;
    for (const QJsonValue &r : records)
        out[r["Name"].toString()] = r.toObject();
    return out;
}

QSize pictureSize(const QJsonObject &record)
{
    return QImage::fromData(QByteArray::fromBase64(record["PictureBase64"].toString().toLatin1())).size();
}

// From an empty store, through the screens alone: a family tree of three with a photo and icons, and a
// correlation diagram of two persons, a relation and a group; both are stored as built.
TEST(PersonDialogAppTest, ANewcomerBuildsAFamilyTreeAndACorrelationDiagramInTheApp)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    const auto app = runWithPhoto(dir, data, "newcomer.txt");
    ASSERT_EQ(app.code, 0) << app.err.toStdString();
    // Kept beside the other screenshots of the dialogs, to be looked at.
    for (const char *shot : {"tree", "diagram", "list"}) {
        const QString to = QDir::current().filePath(QString("dialogs-newcomer-%1.png").arg(shot));
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(dir.filePath(QString("%1.png").arg(shot)), to)) << shot;
    }

    auto diagrams = shownByTitle(data, dir.path());
    ASSERT_EQ(diagrams.size(), 2u);
    const QJsonObject tree = diagrams[QStringLiteral("山田家")];
    EXPECT_EQ(tree["Config"]["Mode"].toInt(), 1);
    auto family = byName(tree["Persons"].toArray());
    ASSERT_EQ(family.size(), 3u);
    const QJsonObject taro = family[QStringLiteral("山田 太郎")], hanako = family[QStringLiteral("花子")],
                      ichiro = family[QStringLiteral("一郎")];
    EXPECT_EQ(taro["SpouseID"].toString(), hanako["ID"].toString());
    EXPECT_EQ(hanako["SpouseID"].toString(), taro["ID"].toString());
    EXPECT_EQ(ichiro["FatherID"].toString(), taro["ID"].toString());
    EXPECT_EQ(ichiro["MotherID"].toString(), hanako["ID"].toString());
    EXPECT_EQ(pictureSize(taro), QSize(512, 512)) << "the photo, at the diagram's picture size";
    EXPECT_EQ(pictureSize(hanako), QSize(256, 256)) << "an icon, as the picker holds it";
    EXPECT_EQ(pictureSize(ichiro), QSize(256, 256));

    const QJsonObject club = diagrams[QStringLiteral("Book club")];
    EXPECT_EQ(club["Config"]["Mode"].toInt(), 0);
    auto members = byName(club["Persons"].toArray());
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(pictureSize(members["Anna"]), QSize(256, 256));
    EXPECT_EQ(pictureSize(members["Ben"]), QSize(512, 512));
    const QStringList both{members["Anna"]["ID"].toString(), members["Ben"]["ID"].toString()};
    ASSERT_EQ(club["Relations"].toArray().size(), 1);
    const QJsonObject friends = club["Relations"][0].toObject();
    EXPECT_EQ(friends["Name"].toString(), "friends");
    EXPECT_EQ(friends["ArrowType"].toInt(), 3) << "arrows at both ends";
    QStringList ends;
    for (const QJsonValue &end : friends["Persons"].toArray())
        ends << end["PersonID"].toString();
    EXPECT_EQ(ends, both);
    ASSERT_EQ(club["Groups"].toArray().size(), 1);
    const QJsonObject group = club["Groups"][0].toObject();
    EXPECT_EQ(group["Name"].toString(), "Book club");
    QStringList ids;
    for (const QJsonValue &id : group["personIDs"].toArray())
        ids << id.toString();
    EXPECT_EQ(ids, both);
}

} // namespace
