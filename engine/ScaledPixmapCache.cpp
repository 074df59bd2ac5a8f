/*
 * Turns one tinted texture into pixmaps and a mean colour, each worked out on first request and
 * kept. Setting a different source or tint empties every kept result, so later requests rebuild
 * from the new pair. The shrunk pixmap is made from the full-size one, which therefore has to
 * exist first. Only one shrunk size is held, so alternating between two sizes rescales each time.
 */
#include "engine/ScaledPixmapCache.h"

#include <algorithm>
#include <cmath>

namespace relmap {

void ScaledPixmapCache::SetSource(TexturePtr texture, Color tint)
{
    if (texture == m_texture && tint == m_tint)
        return;
    m_texture = std::move(texture);
    m_tint = tint;
    m_full = QPixmap();
    m_scaled = QPixmap();
    // An invalid size equals no requested one, since those are at least 1 by 1, so the next shrink
    // is redone.
    m_scaledSize = QSize();
    m_average = QColor();
}

QImage ScaledPixmapCache::Tinted(const QImage &image, Color tint)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (tint == Color::white())
        return out;
    // Premultiplied: colour channels carry alpha, so they take the tint's alpha as well.
    const float a = std::clamp(tint.a, 0.0f, 1.0f);
    // Factors stay at or below alpha's own, so no channel exceeds its pixel's alpha. Tint red 0.5
    // with alpha 0.5 gives kr 0.25: opaque white becomes red 64, alpha 128.
    const float kr = std::clamp(tint.r, 0.0f, 1.0f) * a, kg = std::clamp(tint.g, 0.0f, 1.0f) * a,
                kb = std::clamp(tint.b, 0.0f, 1.0f) * a;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(int(qRed(p) * kr + 0.5f), int(qGreen(p) * kg + 0.5f), int(qBlue(p) * kb + 0.5f),
                            int(qAlpha(p) * a + 0.5f));
        }
    }
    return out;
}

const QPixmap &ScaledPixmapCache::FullPixmap()
{
    if (m_full.isNull() && m_texture)
        m_full = QPixmap::fromImage(Tinted(m_texture->image(), m_tint));
    return m_full;
}

QColor ScaledPixmapCache::AverageColor()
{
    if (m_average.isValid() || !m_texture || m_texture->image().isNull())
        return m_average;
    const QImage image = Tinted(m_texture->image(), m_tint);
    // Premultiplied sums: a transparent pixel adds nothing to the colour, only to the area.
    double r = 0, g = 0, b = 0, a = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
            a += qAlpha(line[x]);
        }
    }
    const double n = double(image.width()) * image.height();
    if (a <= 0) {
        m_average = QColor(0, 0, 0, 0);
        return m_average;
    }
    // Dividing by summed alpha undoes the premultiplication. One opaque red and one transparent
    // pixel give full red at alpha 0.5.
    m_average = QColor::fromRgbF(float(r / a), float(g / a), float(b / a), float(a / n / 255));
    return m_average;
}

const QPixmap &ScaledPixmapCache::PixmapFor(QSizeF deviceSize)
{
    const QPixmap &full = FullPixmap();
    if (full.isNull())
        return full;
    // Compared before any conversion: a target beyond what an int holds (a node drawn far larger
    // than the screen) simply gets the texture itself.
    const qreal w = std::ceil(deviceSize.width()), h = std::ceil(deviceSize.height());
    // Both sides must be smaller: a 100 by 50 texture shown at 40 by 60 is returned whole.
    if (!(w < full.width() && h < full.height()))
        return full;
    const QSize want(std::max(1, int(w)), std::max(1, int(h)));
    if (m_scaledSize != want) {
        m_scaled = full.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaledSize = want;
    }
    return m_scaled;
}

} // namespace relmap
