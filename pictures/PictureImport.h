#pragma once

#include "core/Texture2D.h"

#include <QImageIOHandler>
#include <QSize>
#include <QString>

class QIODevice;

namespace relmap {

// Reads a picture the user picked: PNG or JPEG only, refused before any decoding when damaged,
// truncated or absurdly large, decoded at most `maxSide` on its longer side (a JPEG is decoded
// scaled, so a 48-megapixel photo never takes its full size) and turned upright by its recorded
// orientation. Safe to call on any thread.
class PictureImport
{
public:
    PictureImport() = delete;

    // Pictures from the photo library are read at most this long on their longer side.
    static constexpr int kPickedMaxSide = 1024;
    // Beyond the largest picture Texture2D admits, no sane PNG or JPEG file is this long.
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

    struct Result
    {
        TexturePtr picture;
        QString error; // why there is no picture, in English for the log
    };

    static Result ReadFile(const QString &path, int maxSide = kPickedMaxSide);
    // A random-access device positioned anywhere; it is read from its start.
    static Result Read(QIODevice &device, int maxSide = kPickedMaxSide);
    static Result ReadBytes(const QByteArray &bytes, int maxSide = kPickedMaxSide);

    // The quarter turns that bring a stored picture upright. Only the plain turns count: a mirrored
    // form stays as stored, never mirrored back.
    enum class Turn { None, Clockwise, Half, CounterClockwise };
    static Turn TurnFor(QImageIOHandler::Transformations recorded);
    static TexturePtr Upright(const TexturePtr &picture, Turn turn);

    // The size a picture of `stored` size is decoded at: itself when it fits in maxSide, otherwise
    // its longer side maxSide and the other in proportion (at least one pixel).
    static QSize DecodeSize(QSize stored, int maxSide);

    // A cut-out made ready for its use: N x N for a node (the diagram's picture size); the longer side
    // `longer` and the shorter in proportion, truncated, for the background.
    static TexturePtr ForNode(const TexturePtr &cut, int side);
    static TexturePtr ForBackground(const TexturePtr &cut, int longer = kPickedMaxSide);
};

} // namespace relmap
