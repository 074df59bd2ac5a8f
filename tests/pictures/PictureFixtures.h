#pragma once

// Small pictures made in the tests: encoded files, EXIF orientations, headers that lie.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace relmap::test {

inline QByteArray Encoded(const QImage &image, const char *format, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

inline quint32 Crc32(const char *data, int size)
{
    quint32 crc = 0xffffffffu;
    for (int i = 0; i < size; ++i) {
        crc ^= quint8(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutBigEndian(QByteArray &bytes, int at, quint32 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char(value >> (8 * (width - 1 - i)));
}

// A real PNG whose header claims another size, with a valid checksum so that only the size is wrong.
inline QByteArray PngDeclaring(const QImage &image, quint32 width, quint32 height)
{
    QByteArray png = Encoded(image, "png");
    PutBigEndian(png, 16, width, 4);
    PutBigEndian(png, 20, height, 4);
    PutBigEndian(png, 29, Crc32(png.constData() + 12, 17), 4);
    return png;
}

// The JPEG with an EXIF block that records the orientation (1 to 8), as a camera writes it: an APP1
// segment right after the start marker holding a little-endian TIFF header and one IFD entry.
inline QByteArray WithExifOrientation(const QByteArray &jpeg, int orientation)
{
    QByteArray tiff("II\x2a\x00\x08\x00\x00\x00", 8);
    tiff += QByteArray("\x01\x00", 2);                         // one entry
    tiff += QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00", 8); // Orientation, SHORT, count 1
    tiff += char(orientation);
    tiff += QByteArray(3, '\0');
    tiff += QByteArray(4, '\0'); // no next IFD
    QByteArray app1("\xff\xe1", 2);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    app1 += char((payload.size() + 2) >> 8);
    app1 += char((payload.size() + 2) & 0xff);
    app1 += payload;
    return QByteArray(jpeg).insert(2, app1);
}

// A w x h picture, blue with a red square in its top-left corner a quarter of the shorter side
// wide, so every turn and mirror shows where that corner went.
inline QImage CornerMarked(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(30, 60, 200));
    QPainter(&image).fillRect(0, 0, std::min(w, h) / 4, std::min(w, h) / 4, QColor(230, 20, 20));
    return image;
}

} // namespace relmap::test
