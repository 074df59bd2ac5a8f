/*
 * Checks a picture handle that keeps PNG Base64 text, decodes it when a texture is asked for and
 * leaves the image in a cache limited in bytes. The tests make texts with pngText, take textures
 * from the handles and read isDecoded() to see which images are still alive. The budget and the
 * cache are static, so the fixture empties the cache before each test and puts both back after it.
 */
#include "model/DiagramPicture.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace relmap;

namespace {

QString pngText(QColor color, int side = 64)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

class DiagramPictureTest : public ::testing::Test
{
protected:
    void SetUp() override { DiagramPicture::ClearCache(); }
    void TearDown() override
    {
        // A test that lowers the budget to 0 would otherwise leave later ones with pictures
        // dropped as soon as nothing holds them.
        DiagramPicture::SetCacheBytes(DiagramPicture::kDefaultCacheBytes);
        DiagramPicture::ClearCache();
    }
};

TEST_F(DiagramPictureTest, TextIsDecodedWhenDrawnAndWrittenBackAsItCame)
{
    const QString text = pngText(Qt::red);
    const DiagramPicture picture = DiagramPicture::FromPngBase64(text);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture.isDecoded());
    // Asking for the text hands back the stored one and must not decode, which the second
    // isDecoded() confirms.
    EXPECT_EQ(picture.PngBase64(), text);
    EXPECT_FALSE(picture.isDecoded());

    const TexturePtr shown = picture;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->image().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(picture->width(), 64);
    // Drawn again, it is the same picture, not a second decode.
    EXPECT_EQ(picture.texture(), shown);
    EXPECT_EQ(shown->PngBase64(), text);
}

// Pictures nothing shows any more stay decoded only within the cache's budget, newest kept; a picture
// on screen stays whatever the budget.
TEST_F(DiagramPictureTest, DecodedPicturesAreKeptWithinTheBudget)
{
    const qint64 oneImage = 64 * 64 * 4;
    DiagramPicture::SetCacheBytes(2 * oneImage);
    std::vector<DiagramPicture> pictures;
    for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        pictures.push_back(DiagramPicture::FromPngBase64(pngText(c)));
    // Each returned texture is a temporary, so after its line only the cache holds the image. Blue
    // takes the total to 49152 bytes against a budget of 32768, and red, the oldest, goes.
    for (const DiagramPicture &p : pictures)
        EXPECT_TRUE(p.texture());
    EXPECT_FALSE(pictures[0].isDecoded());
    EXPECT_TRUE(pictures[1].isDecoded());
    EXPECT_TRUE(pictures[2].isDecoded());

    // Drawing one again makes it the newest.
    const TexturePtr onScreen = pictures[1];
    DiagramPicture::SetCacheBytes(0);
    // onScreen still owns this image, so it outlives the emptied cache; blue had no other owner.
    EXPECT_TRUE(pictures[1].isDecoded());
    EXPECT_FALSE(pictures[2].isDecoded());
    // Once decoded again, it reads back the same text.
    EXPECT_EQ(pictures[0].texture()->PngBase64(), pictures[0].PngBase64());
}

TEST_F(DiagramPictureTest, StandsWhereATextureStood)
{
    const TexturePtr texture = Texture2D::FromPixels(1, 1, {Color::white()});
    const DiagramPicture held = texture;
    const DiagramPicture lazy = DiagramPicture::FromPngBase64(pngText(Qt::blue));
    const DiagramPicture copy = lazy;

    EXPECT_EQ(held.texture(), texture);
    EXPECT_TRUE(held.isDecoded());
    EXPECT_EQ(held, DiagramPicture(texture));
    EXPECT_EQ(copy, lazy);
    // Equality goes by identity, not by text: a copy equals its source, a second handle made from
    // the same text does not.
    EXPECT_FALSE(lazy == DiagramPicture::FromPngBase64(lazy.PngBase64()));
    EXPECT_FALSE(lazy == held);
    EXPECT_EQ(DiagramPicture(), nullptr);
    EXPECT_EQ(DiagramPicture(TexturePtr()), nullptr);
    EXPECT_EQ(DiagramPicture::FromPngBase64(QString()), nullptr);
    EXPECT_EQ(DiagramPicture().PngBase64(), QString());
    EXPECT_EQ(DiagramPicture().texture(), nullptr);
}

} // namespace
