// Picture decoding from Base64 text. A picture that decodes must encode to PNG text that decodes
// again to the same pixels, both through its kept encoding and through a fresh encode.
#include "engine/Texture2D.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace relmap;

namespace {

// Round trips of the largest allowed pictures take seconds each; decoding them is what matters.
constexpr qint64 kRoundTripPixels = 1024 * 1024;

bool looksLikePicture(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG") || bytes.startsWith("\xff\xd8");
}

QImage pixels(const TexturePtr &texture) { return texture->image().convertToFormat(QImage::Format_ARGB32); }

void checkRoundTrip(const TexturePtr &texture, const QString &text, const char *which)
{
    QString error;
    const TexturePtr again = Texture2D::DecodeBase64(text, &error);
    FUZZ_CHECK(again, QStringLiteral("%1 encoding does not decode: %2").arg(which, error));
    FUZZ_CHECK(again->width() == texture->width() && again->height() == texture->height(),
               QStringLiteral("%1 encoding changes the size").arg(which));
    FUZZ_CHECK(pixels(again) == pixels(texture), QStringLiteral("%1 encoding changes the pixels").arg(which));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    // Picture bytes are wrapped in Base64 so mutations reach the decoders; anything else is taken as
    // the text itself, which exercises the Base64 reading.
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString text = looksLikePicture(bytes) ? QString::fromLatin1(bytes.toBase64()) : fuzz::Utf8(data, size);

    QString error;
    const TexturePtr texture = Texture2D::DecodeBase64(text, &error);
    if (!texture) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a refused picture gives no reason"));
        return 0;
    }
    FUZZ_CHECK(texture->width() > 0 && texture->height() > 0 && texture->width() <= Texture2D::kMaxSide &&
                   texture->height() <= Texture2D::kMaxSide,
               QStringLiteral("decoded size %1 x %2").arg(texture->width()).arg(texture->height()));
    if (qint64(texture->width()) * texture->height() > kRoundTripPixels)
        return 0;

    checkRoundTrip(texture, texture->PngBase64(), "kept");
    checkRoundTrip(texture, Texture2D::FromImage(texture->image())->PngBase64(), "fresh");
    return 0;
}
