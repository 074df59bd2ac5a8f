/*
 * Builds pictures from images, pixel lists or encoded bytes, and gives them back as pixels or PNG
 * text. Encoded input passes through Decode, which checks the signature, the PNG chunk lengths and
 * the declared size before any pixels are read, and ends in FromImage, which brings the image to
 * 32-bit ARGB. The PNG text is filled at most once under a once flag, either from the text the
 * picture was decoded from or by encoding on first request.
 */
#include "core/Texture2D.h"

#include <QBuffer>
#include <QtEndian>
#include <QImageReader>
#include <QImageWriter>

namespace relmap {

namespace {

bool isPng(const QByteArray &b) { return b.startsWith("\x89PNG\r\n\x1a\n"); }
bool isJpeg(const QByteArray &b) { return b.size() >= 3 && b.startsWith("\xff\xd8\xff"); }

// Looks for the first pixel that is not fully opaque. Another format than ARGB32 answers false,
// because the lines are read as QRgb; the caller then just writes the image as it is.
bool isOpaque(const QImage &image)
{
    if (image.format() != QImage::Format_ARGB32)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

// libpng reads an ancillary chunk (text, colour profile, ...) into a buffer of its declared length
// before it checks that the data holds that much: 80 bytes that declare a 1 GB text chunk cost 1 GB.
// Returns the type of the first ancillary chunk that runs past the end of the data, or empty.
QByteArray ancillaryChunkPastEnd(const QByteArray &png)
{
    const auto *data = reinterpret_cast<const uchar *>(png.constData());
    // The walk starts after the 8-byte signature and needs 8 bytes for each chunk's length and
    // type. The length is widened to 64 bits so that adding 12 cannot wrap.
    for (qsizetype at = 8; png.size() - at >= 8;) {
        const quint64 length = qFromBigEndian<quint32>(data + at);
        const QByteArray type = png.mid(at + 4, 4);
        // A chunk takes its data plus 12 bytes: length, type and checksum. Bit 0x20 of the type's
        // first letter marks an ancillary chunk: 't' in tEXt (0x74) has it, 'I' in IDAT (0x49)
        // does not. A critical chunk that runs past the end gives empty and is left to the
        // decoder.
        if (length + 12 > quint64(png.size() - at))
            return (type[0] & 0x20) ? type : QByteArray();
        if (type == "IEND")
            break;
        // An IHDR chunk of 13 data bytes takes 25, so the walk moves from 8 to 33.
        at += qsizetype(length) + 12;
    }
    return QByteArray();
}

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

} // namespace

// Stores the image unconverted. GetPixels reads its lines as 32-bit QRgb, so make pictures through
// the factories, which ensure that format.
Texture2D::Texture2D(QImage image) : m_image(std::move(image)) {}

TexturePtr Texture2D::FromImage(QImage image)
{
    if (image.isNull())
        return nullptr;
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    return std::make_shared<Texture2D>(std::move(image));
}

TexturePtr Texture2D::FromPixels(int width, int height, const std::vector<Color> &pixels)
{
    // The product is taken in size_t, so large sides do not overflow int before the comparison.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return nullptr;
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return nullptr;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(height - 1 - y));
        for (int x = 0; x < width; ++x)
            line[x] = pixels[size_t(y) * width + x].toQColor().rgba();
    }
    return std::make_shared<Texture2D>(std::move(image));
}

TexturePtr Texture2D::Decode(const QByteArray &bytes, QString *error)
{
    const char *format = isPng(bytes) ? "png" : isJpeg(bytes) ? "jpeg" : nullptr;
    if (!format) {
        setError(error, QStringLiteral("The picture is neither PNG nor JPEG."));
        return nullptr;
    }
    if (const QByteArray chunk = isPng(bytes) ? ancillaryChunkPastEnd(bytes) : QByteArray(); !chunk.isEmpty()) {
        setError(error, QStringLiteral("The picture is damaged: its %1 chunk runs past the end of the data.")
                            .arg(QString::fromLatin1(chunk)));
        return nullptr;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Keeps the pixels as they are stored; an orientation noted in the picture's metadata is not
    // applied.
    reader.setAutoTransform(false);
    // Refuse before decoding: a hostile header must not make us allocate gigabytes.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty()) {
        setError(error, QStringLiteral("The picture's size cannot be read."));
        return nullptr;
    }
    if (declared.width() > kMaxSide || declared.height() > kMaxSide ||
        qint64(declared.width()) * declared.height() > kMaxPixels) {
        setError(error, QStringLiteral("The picture is too large (%1 x %2 pixels).")
                            .arg(declared.width())
                            .arg(declared.height()));
        return nullptr;
    }
    // Qt counts this limit in megabytes: 64 Mi pixels of 4 bytes make 256, and one more leaves
    // room for the largest picture allowed above.
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)) + 1);
    QImage image = reader.read();
    if (image.isNull()) {
        setError(error, QStringLiteral("The picture cannot be decoded: %1").arg(reader.errorString()));
        return nullptr;
    }
    return FromImage(std::move(image));
}

TexturePtr Texture2D::DecodeBase64(const QString &text, QString *error)
{
    const QByteArray ascii = text.toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        setError(error, QStringLiteral("The picture text is not valid Base64."));
        return nullptr;
    }
    TexturePtr texture = Decode(*decoded, error);
    // Only PNG input may seed the cache, since PngBase64 promises PNG; a JPEG is encoded anew on
    // first request. The picture was made just now, so nothing has used its once flag yet.
    if (texture && isPng(*decoded))
        texture->SeedEncoding(text);
    return texture;
}

Color Texture2D::GetPixel(int x, int y) const
{
    // Outside the picture the answer is transparent black instead of a failure, so callers may
    // probe past the edges.
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return Color::clear();
    return Color::fromQColor(QColor::fromRgba(m_image.pixel(x, height() - 1 - y)));
}

std::vector<Color> Texture2D::GetPixels() const
{
    std::vector<Color> pixels;
    pixels.reserve(size_t(width()) * height());
    for (int y = 0; y < height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(m_image.constScanLine(height() - 1 - y));
        for (int x = 0; x < width(); ++x)
            pixels.push_back(Color::fromQColor(QColor::fromRgba(line[x])));
    }
    return pixels;
}

// Uses up the same once flag as PngBase64, so whichever runs first decides the text for good. It
// is const because the factories hand out pictures as const; the cache members are mutable.
void Texture2D::SeedEncoding(QString base64) const
{
    std::call_once(m_encodeOnce, [&] {
        m_pngBase64 = std::move(base64);
        m_encoded = true;
    });
}

QString Texture2D::PngBase64() const
{
    // Threads that ask at the same time wait here for a single encoding and then read the finished
    // text.
    std::call_once(m_encodeOnce, [this] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        // Without an alpha channel the same pixels come back and PNG has a quarter less to
        // compress: opaque pictures (photos, captures) encode about three times faster.
        writer.write(isOpaque(m_image) ? m_image.convertToFormat(QImage::Format_RGB32) : m_image);
        m_pngBase64 = QString::fromLatin1(png.toBase64());
        m_encoded = true;
    });
    return m_pngBase64;
}

// Goes through the cached text, so a picture decoded from PNG text gives back those same bytes,
// not a new encoding.
QByteArray Texture2D::EncodeToPNG() const { return QByteArray::fromBase64(PngBase64().toLatin1()); }

bool Texture2D::HasCachedEncoding() const { return m_encoded; }

} // namespace relmap
