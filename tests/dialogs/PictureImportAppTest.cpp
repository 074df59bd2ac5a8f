#include "tests/pictures/PictureFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int run(const char *program, const QStringList &arguments, const QString &workDir, QString *err = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.start(QString::fromUtf8(program), arguments);
    EXPECT_TRUE(process.waitForFinished(90000));
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The text of one object in a scene dump, or none when it is missing.
std::optional<QString> textIn(const QString &file, const QString &path)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    for (const QJsonValue &o : QJsonDocument::fromJson(f.readAll()).array())
        if (o["path"].toString() == path)
            return o["text"].toString();
    return std::nullopt;
}

void write(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The real app: a photo picked through the file dialog verb, read upright, cropped by dragging the
// frame's corner and the frame, and handed back sized; a cancel and an unreadable file hand back
// nothing, the second with a message.
TEST(PictureImportAppTest, PickCropAndSizeAPhotoThroughTheApp)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    ASSERT_EQ(run(RELMAP_CLI, {"--data-dir", data, "import", RELMAP_TEST_DATA "/diagram.json"}, dir.path()), 0);
    write(dir.filePath("photo.jpg"),
          relmap::test::WithExifOrientation(relmap::test::Encoded(relmap::test::CornerMarked(1024, 768), "jpeg"), 6));
    write(dir.filePath("notes.txt"), "not a picture\n");
    ASSERT_TRUE(QFile::copy(RELMAP_TEST_DATA "/picture-import.txt", dir.filePath("picture-import.txt")));

    QString err;
    ASSERT_EQ(run(RELMAP_APP, {"--headless", "--lang", "en", "--data-dir", data, "--script", dir.filePath("picture-import.txt")},
                  dir.path(), &err),
              0)
        << err.toStdString();

    // The corner dragged 300 pixels in: a square a good deal smaller than the 768 it started at.
    const auto cut = textIn(dir.filePath("cropper.json"), "DialogImageCropper/ImageCropperCanvas/CutSize");
    ASSERT_TRUE(cut);
    const QStringList sides = cut->split(QStringLiteral(" × "));
    ASSERT_EQ(sides.size(), 2) << cut->toStdString();
    EXPECT_EQ(sides[0], sides[1]);
    EXPECT_LT(sides[0].toInt(), 600);
    EXPECT_GT(sides[0].toInt(), 400);
    EXPECT_EQ(textIn(dir.filePath("cropped.json"), "PickerResult"),
              QStringLiteral("picture 256x256 cut %1x%1").arg(sides[0]));
    // Nothing since: the cancels and the unreadable file left the result as it was.
    EXPECT_EQ(textIn(dir.filePath("after.json"), "PickerResult"), textIn(dir.filePath("cropped.json"), "PickerResult"));
    EXPECT_EQ(textIn(dir.filePath("unreadable.json"), "MsgCanvas/MsgBox/Box/Content/Message"),
              "The picture could not be read. Choose a PNG or JPEG picture of at most 8192 pixels a side.");
}

} // namespace
