#include "pictures/PictureImport.h"

#include "pictures/TextureHelper.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace relmap {

namespace {

enum class Format { None, Png, Jpeg };

Format formatOf(QIODevice &device)
{
    const QByteArray head = device.peek(8);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return Format::Png;
    if (head.size() >= 3 && head.startsWith("\xff\xd8\xff"))
        return Format::Jpeg;
    return Format::None;
}

bool skip(QIODevice &device, qint64 bytes)
{
    return bytes <= device.size() - device.pos() && device.seek(device.pos() + bytes);
}

// Every chunk must lie within the file and the last must be IEND. libpng reads a chunk into a buffer
// of its declared length before it sees that the data is shorter, so a few bytes that declare a
// gigabyte-long chunk would cost a gigabyte.
QString pngStructureError(QIODevice &device)
{
    if (!device.seek(8))
        return QStringLiteral("The PNG file is truncated.");
    for (;;) {
        uchar header[8];
        if (device.read(reinterpret_cast<char *>(header), 8) != 8)
            return QStringLiteral("The PNG file is truncated: it has no end chunk.");
        const quint32 length = qFromBigEndian<quint32>(header);
        const QByteArray type(reinterpret_cast<const char *>(header + 4), 4);
        if (!skip(device, qint64(length) + 4))
            return QStringLiteral("The PNG file is truncated: its %1 chunk runs past the end.")
                .arg(QString::fromLatin1(type.toHex()));
        if (type == "IEND")
            return {};
    }
}

// Looks for the next marker in entropy-coded data: 0xFF followed by anything but a stuffed zero, a
// restart marker or more fill. Leaves the device on that 0xFF.
bool skipEntropyData(QIODevice &device)
{
    char chunk[64 * 1024];
    for (;;) {
        const qint64 start = device.pos();
        const qint64 n = device.read(chunk, sizeof chunk);
        if (n < 2)
            return false;
        for (qint64 i = 0; i + 1 < n; ++i) {
            if (uchar(chunk[i]) != 0xFF)
                continue;
            const uchar next = uchar(chunk[i + 1]);
            if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7))
                continue;
            return device.seek(start + i);
        }
        // The last byte may be the first half of a marker.
        if (!device.seek(start + n - 1))
            return false;
    }
}

// Walks the segments up to the end-of-image marker. libjpeg decodes a truncated file without an
// error, filling what is missing with grey, so a cut-off photo would otherwise arrive half grey.
QString jpegStructureError(QIODevice &device)
{
    const QString truncated = QStringLiteral("The JPEG file is truncated.");
    if (!device.seek(2))
        return truncated;
    char c = 0;
    for (;;) {
        // Bytes before a marker are tolerated, as libjpeg does; fill bytes before its code too.
        do
            if (!device.getChar(&c))
                return truncated;
        while (uchar(c) != 0xFF);
        do
            if (!device.getChar(&c))
                return truncated;
        while (uchar(c) == 0xFF);
        const uchar marker = uchar(c);
        if (marker == 0xD9)
            return {};
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        uchar length[2];
        if (device.read(reinterpret_cast<char *>(length), 2) != 2)
            return truncated;
        const int size = qFromBigEndian<quint16>(length);
        if (size < 2 || !skip(device, size - 2))
            return truncated;
        if (marker == 0xDA && !skipEntropyData(device))
            return truncated;
    }
}

QString tooLarge(QSize size)
{
    return QStringLiteral("The picture is too large (%1 x %2 pixels).").arg(size.width()).arg(size.height());
}

} // namespace

PictureImport::Result PictureImport::ReadFile(const QString &path, int maxSide)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, QStringLiteral("The file cannot be opened: %1").arg(file.errorString())};
    if (file.size() > kMaxFileBytes)
        return {nullptr, QStringLiteral("The file is too large (%1 bytes).").arg(file.size())};
    return Read(file, maxSide);
}

PictureImport::Result PictureImport::ReadBytes(const QByteArray &bytes, int maxSide)
{
    // As for a file: pasted bytes come from outside too.
    if (bytes.size() > kMaxFileBytes)
        return {nullptr, QStringLiteral("The picture is too large (%1 bytes).").arg(bytes.size())};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return Read(buffer, maxSide);
}

PictureImport::Result PictureImport::Read(QIODevice &device, int maxSide)
{
    if (device.isSequential() || !device.seek(0))
        return {nullptr, QStringLiteral("The picture cannot be read from this source.")};
    const Format format = formatOf(device);
    if (format == Format::None)
        return {nullptr, QStringLiteral("The file is neither a PNG nor a JPEG picture.")};
    const QString damaged = format == Format::Png ? pngStructureError(device) : jpegStructureError(device);
    if (!damaged.isEmpty())
        return {nullptr, damaged};
    if (!device.seek(0))
        return {nullptr, QStringLiteral("The picture cannot be read from this source.")};

    QImageReader reader(&device, format == Format::Png ? "png" : "jpeg");
    // Qt's own transform would also undo mirroring; the turn is ours.
    reader.setAutoTransform(false);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return {nullptr, QStringLiteral("The picture's size cannot be read.")};
    if (stored.width() > Texture2D::kMaxSide || stored.height() > Texture2D::kMaxSide ||
        qint64(stored.width()) * stored.height() > Texture2D::kMaxPixels)
        return {nullptr, tooLarge(stored)};
    const Turn turn = TurnFor(reader.transformation());
    const QSize decoded = DecodeSize(stored, maxSide);
    if (decoded != stored)
        reader.setScaledSize(decoded);
    // The largest admitted picture at 4 bytes a pixel, in megabytes, and one over for rounding.
    reader.setAllocationLimit(int(Texture2D::kMaxPixels * 4 / (1024 * 1024)) + 1);
    QImage image = reader.read();
    if (image.isNull())
        return {nullptr, QStringLiteral("The picture cannot be decoded: %1").arg(reader.errorString())};
    TexturePtr picture = Upright(Texture2D::FromImage(std::move(image)), turn);
    if (!picture)
        return {nullptr, QStringLiteral("There is not enough memory for the picture.")};
    return {std::move(picture), {}};
}

PictureImport::Turn PictureImport::TurnFor(QImageIOHandler::Transformations recorded)
{
    // Whole values, not flags: a half turn is mirror plus flip, and a turn with a mirror stays.
    switch (int(recorded)) {
    case QImageIOHandler::TransformationRotate90:
        return Turn::Clockwise;
    case QImageIOHandler::TransformationRotate180:
        return Turn::Half;
    case QImageIOHandler::TransformationRotate270:
        return Turn::CounterClockwise;
    default:
        return Turn::None;
    }
}

TexturePtr PictureImport::Upright(const TexturePtr &picture, Turn turn)
{
    switch (turn) {
    case Turn::Clockwise:
        return TextureHelper::RotateTexture(picture, true);
    case Turn::Half:
        return TextureHelper::RotateTexture(TextureHelper::RotateTexture(picture, true), true);
    case Turn::CounterClockwise:
        return TextureHelper::RotateTexture(picture, false);
    case Turn::None:
        break;
    }
    return picture;
}

QSize PictureImport::DecodeSize(QSize stored, int maxSide)
{
    const int longer = std::max(stored.width(), stored.height());
    if (maxSide <= 0 || longer <= maxSide)
        return stored;
    const double q = double(maxSide) / longer;
    return {std::max(1, int(std::lround(stored.width() * q))), std::max(1, int(std::lround(stored.height() * q)))};
}

TexturePtr PictureImport::ForNode(const TexturePtr &cut, int side)
{
    return TextureHelper::GetResizedTexture(cut, side, side);
}

TexturePtr PictureImport::ForBackground(const TexturePtr &cut, int longer)
{
    if (!cut)
        return nullptr;
    const int w = cut->width(), h = cut->height();
    const int l = std::max(w, h), s = std::min(w, h);
    const int shorter = std::max(1, int(qint64(longer) * s / l));
    return w >= h ? TextureHelper::GetResizedTexture(cut, longer, shorter)
                  : TextureHelper::GetResizedTexture(cut, shorter, longer);
}

} // namespace relmap
