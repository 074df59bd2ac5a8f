#pragma once

#include "core/Texture2D.h"

#include <QString>

#include <cstddef>
#include <memory>

namespace relmap {

// A diagram entry's thumbnail. Read from the store it stays the PNG Base64 text it was stored as,
// and its pixels are decoded only when it is drawn; the decoded pictures live while something shows
// them and in a small cache of the latest ones, so a list of thousands holds the pixels of the rows
// in view rather than of every entry. Otherwise it holds a picture as it is. It stands where a
// texture stood: it converts to one (decoding when needed), compares as the same picture, and
// writes back its text without decoding.
class DiagramPicture
{
public:
    DiagramPicture() = default;
    DiagramPicture(std::nullptr_t) {}
    DiagramPicture(TexturePtr texture);
    // PNG Base64 text known to decode (the store checks it when it reads the record).
    static DiagramPicture FromPngBase64(QString text);

    TexturePtr texture() const;
    operator TexturePtr() const { return texture(); }
    explicit operator bool() const { return bool(m_state); }

    // Keeps the decoded picture alive for the expression it is used in.
    struct Arrow
    {
        TexturePtr texture;
        const Texture2D *operator->() const { return texture.get(); }
    };
    Arrow operator->() const { return {texture()}; }

    // The text the picture is stored as (empty for none).
    QString PngBase64() const;
    // Whether its pixels are in memory now.
    bool isDecoded() const;

    friend bool operator==(const DiagramPicture &a, const DiagramPicture &b);
    friend bool operator==(const DiagramPicture &a, std::nullptr_t) { return !a; }

    // Bytes of decoded pixels the cache of recent pictures keeps at most (pictures on screen come
    // on top); decoded pictures beyond it are freed once nothing shows them.
    static constexpr qint64 kDefaultCacheBytes = 32LL * 1024 * 1024;
    static void SetCacheBytes(qint64 bytes);
    static void ClearCache();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace relmap
