/*
 * Checks the import path from encoded bytes or a file to an upright picture of limited size, and
 * the later sizing for nodes and backgrounds. A read returns a picture or an error text, so the
 * success tests print the error when the picture is missing. Most inputs come from CornerMarked,
 * whose red corner shows how a picture was turned, while its sides show how it was scaled. Scaling
 * comes before turning, so the size limit applies to the sides as stored.
 */
#include "pictures/PictureImport.h"
#include "tests/pictures/PictureFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace relmap {
namespace {

using test::CornerMarked;
using test::Encoded;

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Which corner of the picture holds the red mark (JPEG blurs colours, so only "mostly red" counts).
std::optional<Corner> markedCorner(const TexturePtr &t)
{
    const QImage &im = t->image();
    // The mark is a quarter of the shorter side wide, so a sixteenth lands well inside it and away
    // from blurred edges. For 1024 x 768 the mark is 192 wide and the probe sits 48 in.
    const int inset = std::min(im.width(), im.height()) / 16;
    const std::pair<Corner, QPoint> probes[] = {
        {Corner::TopLeft, {inset, inset}},
        {Corner::TopRight, {im.width() - 1 - inset, inset}},
        {Corner::BottomLeft, {inset, im.height() - 1 - inset}},
        {Corner::BottomRight, {im.width() - 1 - inset, im.height() - 1 - inset}},
    };
    std::optional<Corner> found;
    for (const auto &[corner, at] : probes) {
        const QColor c = im.pixelColor(at);
        // The mark is drawn with red 230 and blue 20, the background with red 30 and blue 200, so
        // these limits leave wide room for JPEG loss on both sides.
        if (c.red() > 150 && c.blue() < 100) {
            if (found)
                return std::nullopt;
            found = corner;
        }
    }
    return found;
}

QSize sizeOf(const TexturePtr &t) { return {t->width(), t->height()}; }

TEST(PictureImport, TurnsPlainRotationsUprightAndLeavesMirroredFormsAsStored)
{
    // EXIF orientation values. A 1024 x 768 photo whose camera was turned a quarter arrives
    // 768 x 1024; the mirrored forms (2, 4, 5, 7) are never mirrored back.
    struct Case
    {
        int orientation;
        QSize size;
        Corner mark;
    };
    // Orientation 6 is a clockwise quarter turn, which takes the top-left mark to the top right; 8
    // turns the other way and 3 is a half turn. The mirrored rows expect the stored size and mark
    // unchanged, even 5 and 7, which would otherwise swap the sides.
    const Case cases[] = {
        {1, {1024, 768}, Corner::TopLeft},  {2, {1024, 768}, Corner::TopLeft},
        {3, {1024, 768}, Corner::BottomRight}, {4, {1024, 768}, Corner::TopLeft},
        {5, {1024, 768}, Corner::TopLeft},  {6, {768, 1024}, Corner::TopRight},
        {7, {1024, 768}, Corner::TopLeft},  {8, {768, 1024}, Corner::BottomLeft},
    };
    // Encoded once and shared by all rows, so the orientation value is the only difference between
    // them.
    const QByteArray plain = Encoded(CornerMarked(1024, 768), "jpeg");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        const auto read = PictureImport::ReadBytes(test::WithExifOrientation(plain, c.orientation));
        ASSERT_TRUE(read.picture) << read.error.toStdString();
        EXPECT_EQ(sizeOf(read.picture), c.size);
        EXPECT_EQ(markedCorner(read.picture), c.mark);
    }
}

TEST(PictureImport, ReadsAtMostTheAskedSideWithoutEnlarging)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int maxSide;
        QSize size;
    };
    // The longer side is brought down to the limit and the other follows: 3000 * 1024 / 4000 =
    // 768. A strip of 8192 x 1 would come to 0.125 rows and is held at 1. The turned portrait
    // first becomes 768 x 1024 and then 1024 x 768. A limit of 0 means no scaling.
    const Case cases[] = {
        {"12-megapixel jpeg", Encoded(CornerMarked(4000, 3000), "jpeg"), 1024, {1024, 768}},
        // The limit is on the stored picture's longer side; the turn comes after.
        {"portrait photo turned", test::WithExifOrientation(Encoded(CornerMarked(3000, 4000), "jpeg"), 6), 1024,
         {1024, 768}},
        {"small jpeg kept", Encoded(CornerMarked(800, 600), "jpeg"), 1024, {800, 600}},
        {"wide png", Encoded(CornerMarked(2048, 100), "png"), 1024, {1024, 50}},
        {"a strip never below one pixel", Encoded(CornerMarked(8192, 1), "png"), 1024, {1024, 1}},
        {"largest side admitted", Encoded(CornerMarked(8192, 2), "png"), 512, {512, 1}},
        {"any side when asked for none", Encoded(CornerMarked(1500, 20), "png"), 0, {1500, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = PictureImport::ReadBytes(c.bytes, c.maxSide);
        ASSERT_TRUE(read.picture) << read.error.toStdString();
        EXPECT_EQ(sizeOf(read.picture), c.size);
    }
}

TEST(PictureImport, RefusesWhatIsNoSanePictureWithAReason)
{
    const QImage small = CornerMarked(64, 48);
    const QByteArray png = Encoded(small, "png");
    const QByteArray jpeg = Encoded(small, "jpeg");
    QByteArray hugeChunk = png;
    // An ancillary chunk after the header that declares 1 GB but holds a few bytes.
    hugeChunk.insert(33, QByteArray("\x40\x00\x00\x00tEXtComment\0x", 17));
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *error; // part of the reason
    };
    // The cuts are measured from the formats: a JPEG ends with a 2-byte marker, and the PNG end
    // chunk is 12 bytes, being length, type and checksum without data. Both files still hold all
    // their pixel data, yet must be refused. The size rows pair a changed header with the small
    // picture's data, and 8192 x 8193 is over the limit by one pixel on one side.
    const Case cases[] = {
        {"empty file", {}, "neither a PNG nor a JPEG"},
        {"text", "just some words", "neither a PNG nor a JPEG"},
        {"gif", Encoded(small, "gif"), "neither a PNG nor a JPEG"},
        {"bmp", Encoded(small, "bmp"), "neither a PNG nor a JPEG"},
        {"jpeg cut in half", jpeg.left(jpeg.size() / 2), "JPEG file is truncated"},
        {"jpeg without its end marker", jpeg.left(jpeg.size() - 2), "JPEG file is truncated"},
        {"jpeg start marker only", jpeg.left(3), "JPEG file is truncated"},
        {"png cut in half", png.left(png.size() / 2), "PNG file is truncated"},
        {"png without its end chunk", png.left(png.size() - 12), "no end chunk"},
        {"png chunk of 1 GB in a few bytes", hugeChunk, "runs past the end"},
        {"png promising 30000 x 30000", test::PngDeclaring(small, 30000, 30000), "too large"},
        {"png strip of 1 x 40000", test::PngDeclaring(small, 1, 40000), "too large"},
        {"png one side over 8192", test::PngDeclaring(small, 8192, 8193), "too large"},
        {"png of no width", test::PngDeclaring(small, 0, 10), "size cannot be read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = PictureImport::ReadBytes(c.bytes);
        // Both halves matter to a caller: no picture, and a reason that can be shown.
        EXPECT_FALSE(read.picture);
        EXPECT_TRUE(read.error.contains(QLatin1String(c.error))) << read.error.toStdString();
    }
}

TEST(PictureImport, ReadsFilesAndNamesTheOnesItCannotOpen)
{
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.JPG");
    QFile out(photo);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(test::WithExifOrientation(Encoded(CornerMarked(2000, 1500), "jpeg"), 8));
    // Closing flushes what QFile still buffers, so that ReadFile finds the complete picture on
    // disk.
    out.close();
    const auto read = PictureImport::ReadFile(photo);
    ASSERT_TRUE(read.picture) << read.error.toStdString();
    // With no limit passed, 2000 x 1500 comes down to 1024 x 768, and orientation 8 then swaps the
    // sides.
    EXPECT_EQ(sizeOf(read.picture), QSize(768, 1024));

    // The second path is the folder itself: it exists but cannot be read as a file, and must also
    // give an error.
    for (const QString &path : {dir.filePath("missing.png"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const auto failed = PictureImport::ReadFile(path);
        EXPECT_FALSE(failed.picture);
        EXPECT_FALSE(failed.error.isEmpty());
    }
}

TEST(PictureImport, SizesCutOutsForNodesAndBackgrounds)
{
    const auto cut = [](int w, int h) { return Texture2D::FromImage(CornerMarked(w, h)); };
    EXPECT_EQ(sizeOf(PictureImport::ForNode(cut(600, 600), 256)), QSize(256, 256));
    // Node pictures are enlarged to the asked side as well, unlike ReadBytes, which leaves small
    // pictures alone.
    EXPECT_EQ(sizeOf(PictureImport::ForNode(cut(90, 90), 512)), QSize(512, 512));
    // The shorter side is truncated: 2000 x 1000 square-cropped gives 1024 x 1024, 500 x 1000 gives
    // 512 x 1024, 700 x 999 gives 717 (717.5...) x 1024.
    EXPECT_EQ(sizeOf(PictureImport::ForBackground(cut(1000, 1000))), QSize(1024, 1024));
    EXPECT_EQ(sizeOf(PictureImport::ForBackground(cut(500, 1000))), QSize(512, 1024));
    EXPECT_EQ(sizeOf(PictureImport::ForBackground(cut(700, 999))), QSize(717, 1024));
    // No picture in gives no picture out, so callers can pass on a failed read.
    EXPECT_FALSE(PictureImport::ForNode(nullptr, 256));
    EXPECT_FALSE(PictureImport::ForBackground(nullptr));
}

} // namespace
} // namespace relmap
