#pragma once

#include "core/Color.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace relmap {

class Texture2D;
using TexturePtr = std::shared_ptr<const Texture2D>;

// A picture in memory. It never changes after creation, so copies of a diagram share it and its
// encoded PNG text is computed at most once. The pixel API counts rows from the bottom (row 0 is the
// bottom row), as the diagram code expects; image() is in Qt's top-down orientation.
class Texture2D
{
public:
    static constexpr int kMaxSide = 8192;
    static constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;

    // Takes the image as it is (converted to 32-bit ARGB); a null image gives none.
    static TexturePtr FromImage(QImage image);
    // Pixels bottom row first, width * height of them.
    static TexturePtr FromPixels(int width, int height, const std::vector<Color> &pixels);

    // Decodes outside bytes: only PNG or JPEG, and only of a sane declared size (checked before any
    // pixel memory is allocated). On failure returns none and sets error.
    static TexturePtr Decode(const QByteArray &bytes, QString *error = nullptr);
    // Base64 (standard alphabet) of PNG or JPEG bytes. When the bytes are PNG, the text is kept as the
    // picture's encoded form, so writing it back costs nothing.
    static TexturePtr DecodeBase64(const QString &text, QString *error = nullptr);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    const QImage &image() const { return m_image; }

    Color GetPixel(int x, int y) const;
    std::vector<Color> GetPixels() const;

    // PNG bytes and their Base64 text, computed once.
    QByteArray EncodeToPNG() const;
    QString PngBase64() const;
    bool HasCachedEncoding() const;

    explicit Texture2D(QImage image);

private:
    QImage m_image;
    mutable std::once_flag m_encodeOnce;
    mutable QString m_pngBase64;
    mutable std::atomic<bool> m_encoded = false;

    void SeedEncoding(QString base64) const;
};

} // namespace relmap
