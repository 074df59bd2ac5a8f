/*
 * Feeds small encoded pictures to Texture2D and checks what it accepts, refuses and caches. The
 * refusal table runs each row twice, as raw bytes and as Base64 text, and both routes must report
 * the same error. The other tests follow the stored text: a picture read from PNG text keeps that
 * text, while one made from an image encodes itself on the first request and then reuses the
 * result. The helpers build broken input by patching bytes at fixed offsets of a valid file.
 */
#include "core/Texture2D.h"
#include "tests/pictures/PictureFixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace relmap {
namespace {

// One opaque colour lets a test compare whichever pixel it likes, and unequal sides make a swap of
// width and height show.
QImage sample()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(QColor(20, 120, 220));
    return image;
}

QByteArray encoded(const QImage &image, const char *format) { return test::Encoded(image, format); }
void putBigEndian(QByteArray &bytes, int at, quint32 value, int width) { test::PutBigEndian(bytes, at, value, width); }
QByteArray pngDeclaring(quint32 width, quint32 height) { return test::PngDeclaring(sample(), width, height); }

// A real small PNG with an ancillary chunk inserted after its header that declares length bytes of
// data but carries only the bytes given.
QByteArray pngWithChunk(const char *type, quint32 length, const QByteArray &carried)
{
    QByteArray chunk(8, '\0');
    putBigEndian(chunk, 0, length, 4);
    chunk.replace(4, 4, type);
    chunk += carried;
    QByteArray png = encoded(sample(), "png");
    // 33 is the end of the header chunk: 8 signature bytes, then length 4, type 4, data 13 and
    // checksum 4. Cutting right after the inserted chunk leaves nothing behind it that could fill
    // the declared length.
    return png.insert(33, chunk).left(33 + chunk.size());
}

QByteArray jpegDeclaring(quint16 width, quint16 height)
{
    QByteArray jpeg = encoded(sample(), "jpeg");
    // FF C0 starts the baseline frame header. After the marker come 2 length bytes and 1 precision
    // byte, so the height sits at offset 5 and the width at 7. Unlike a PNG header it has no
    // checksum to renew.
    const int frame = jpeg.indexOf("\xff\xc0");
    // The ASSERT macros need a void function, so this check can only record the failure.
    EXPECT_GT(frame, 0);
    putBigEndian(jpeg, frame + 5, height, 2);
    putBigEndian(jpeg, frame + 7, width, 2);
    return jpeg;
}

TEST(PictureDecode, RefusesHostileAndForeignData)
{
    const QByteArray png = encoded(sample(), "png");
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *error; // part of the message
    };
    // The cuts stop at chosen places: 20 bytes of PNG include the width but not the height, and
    // "IDAT" plus 8 keeps the type and four bytes of pixel data, so the size is readable and
    // decoding is what fails.
    const std::vector<Case> cases = {
        {"empty", {}, "neither PNG nor JPEG"},
        {"text", "hello, world", "neither PNG nor JPEG"},
        {"bmp", encoded(sample(), "bmp"), "neither PNG nor JPEG"},
        {"png magic only", png.left(8), "size cannot be read"},
        {"png cut in its header", png.left(20), "size cannot be read"},
        {"png cut in its pixels", png.left(png.indexOf("IDAT") + 8), "cannot be decoded"},
        {"png of 100000 x 100000", pngDeclaring(100000, 100000), "too large"},
        {"png one side too long", pngDeclaring(8193, 1), "too large"},
        {"png of zero width", pngDeclaring(0, 10), "size cannot be read"},
        // A few bytes must not make the decoder reserve the declared length.
        {"png text chunk of 1.3 GB in 80 bytes", pngWithChunk("tEXt", 1313106224, "Comment\0x"), "tEXt chunk runs past"},
        {"png colour profile cut before its checksum", pngWithChunk("iCCP", 11, "profile\0\0ab"), "iCCP chunk runs past"},
        {"jpeg of 60000 x 60000", jpegDeclaring(60000, 60000), "too large"},
        {"jpeg one side too long", jpegDeclaring(3, 9000), "too large"},
        {"jpeg cut in its header", encoded(sample(), "jpeg").left(30), "size cannot be read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(Texture2D::Decode(c.bytes, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();

        QString base64Error;
        EXPECT_FALSE(Texture2D::DecodeBase64(QString::fromLatin1(c.bytes.toBase64()), &base64Error));
        // Equal messages show that valid Base64 adds no error of its own, even for the empty row.
        EXPECT_EQ(base64Error, error);
    }
}

TEST(PictureDecode, ReadsPngAndJpegAndKeepsStoredText)
{
    const TexturePtr jpeg = Texture2D::Decode(encoded(sample(), "jpeg"));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(QSize(jpeg->width(), jpeg->height()), QSize(4, 3));
    // The stored text is PNG, so a JPEG source cannot serve as the cached encoding.
    EXPECT_FALSE(jpeg->HasCachedEncoding());

    const QString text = QString::fromLatin1(encoded(sample(), "png").toBase64());
    const TexturePtr png = Texture2D::DecodeBase64(text);
    ASSERT_TRUE(png);
    // PNG is lossless, so the far corner must match exactly; for the JPEG above only the size is
    // compared.
    EXPECT_EQ(png->GetPixel(3, 2).toQColor(), QColor(20, 120, 220));
    // Saving a picture that came from the store writes back the very text it came from.
    EXPECT_TRUE(png->HasCachedEncoding());
    EXPECT_EQ(png->PngBase64(), text);

    // One text has a space and an exclamation mark, the other a non-ASCII letter. Both must be
    // refused as Base64, before the picture format matters.
    for (const QString &bad : {QStringLiteral("not base64!"), QStringLiteral("iVBORw0KGgo\u00e9")}) {
        QString error;
        EXPECT_FALSE(Texture2D::DecodeBase64(bad, &error));
        EXPECT_TRUE(error.contains(QLatin1String("Base64"))) << error.toStdString();
    }
}

TEST(PictureDecode, EncodingRoundTripsAndIsComputedOnce)
{
    QImage translucent = sample();
    // A partly and a fully transparent pixel make sure that alpha survives the round trip too.
    translucent.setPixelColor(1, 1, QColor(200, 10, 10, 77));
    translucent.setPixelColor(2, 0, QColor(0, 0, 0, 0));
    for (const QImage &image : {sample(), translucent}) {
        const TexturePtr picture = Texture2D::FromImage(image);
        EXPECT_FALSE(picture->HasCachedEncoding());
        const QString text = picture->PngBase64();
        EXPECT_TRUE(picture->HasCachedEncoding());
        // Equal text could also come from encoding twice; a shared buffer shows that the second
        // call returned the kept string.
        EXPECT_TRUE(text.isSharedWith(picture->PngBase64()));

        const TexturePtr back = Texture2D::DecodeBase64(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetPixels(), picture->GetPixels());
    }
}

} // namespace
} // namespace relmap
