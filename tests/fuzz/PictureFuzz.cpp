// Picture decoding from Base64 text. A picture that decodes must encode to PNG text that decodes
// again to the same pixels, both through its kept encoding and through a fresh encode.
#include "core/Texture2D.h"
#include "tests/fuzz/FuzzSupport.h"

#include <array>
#include <cstring>

using namespace relmap;

namespace {

// Round trips of the largest allowed pictures take seconds each; decoding them is what matters.
constexpr qint64 kRoundTripPixels = 512 * 512;

bool looksLikePicture(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG") || bytes.startsWith("\xff\xd8");
}

// PNG readers drop a chunk whose checksum is wrong, so raw mutations rarely get past the first
// chunk; mending the checksums after each mutation lets them reach the decoder.
uint32_t crc32(const uint8_t *data, size_t size)
{
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffU;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffU;
}

[[maybe_unused]] void mendPngChecksums(uint8_t *data, size_t size)
{
    if (size < 8 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0)
        return;
    for (size_t at = 8; at + 12 <= size;) {
        const size_t length = size_t(data[at]) << 24 | size_t(data[at + 1]) << 16 | size_t(data[at + 2]) << 8 | data[at + 3];
        if (length > size - at - 12)
            return;
        const uint32_t crc = crc32(data + at + 4, length + 4);
        uint8_t *out = data + at + 8 + length;
        out[0] = uint8_t(crc >> 24), out[1] = uint8_t(crc >> 16), out[2] = uint8_t(crc >> 8), out[3] = uint8_t(crc);
        at += length + 12;
    }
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

#ifdef RELMAP_FUZZING
extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    mendPngChecksums(data, size);
    return size;
}
#endif
