#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"

#include <QColor>
#include <QPixmap>
#include <QSize>

namespace relmap {

// A texture as a pixmap, tinted and shrunk to the size it is shown at, made again only when the
// texture, the tint or that size changes. Pictures shown smaller than they are (node pictures on a
// zoomed-out canvas) then draw from a small pixmap instead of being resampled on every paint.
class ScaledPixmapCache
{
public:
    void SetSource(TexturePtr texture, Color tint = Color::white());
    const TexturePtr &texture() const { return m_texture; }
    bool isNull() const { return !m_texture; }

    // The pixmap for a target of that size in device pixels; never larger than the texture itself.
    const QPixmap &PixmapFor(QSizeF deviceSize);
    // The whole texture, tinted, at its own size.
    const QPixmap &FullPixmap();

    // The tinted texture's mean colour (alpha included): what it looks like shown a few pixels small.
    QColor AverageColor();

    // A tinted copy of the image (each channel multiplied, alpha too).
    static QImage Tinted(const QImage &image, Color tint);

private:
    TexturePtr m_texture;
    Color m_tint = Color::white();
    QPixmap m_full;
    QPixmap m_scaled;
    QSize m_scaledSize;
    QColor m_average;
};

} // namespace relmap
