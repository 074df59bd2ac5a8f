#include "editor/lines/LineAssets.h"

#include "engine/GameObject.h"
#include "engine/ImageRenderer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace relmap {

namespace {

// One dash tile: a square as wide as the drawn stroke, holding the visible stroke in its middle fifth.
TexturePtr dashTile(bool dots)
{
    constexpr int side = 40;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal band = side / 5.0;
    if (dots)
        p.drawEllipse(QRectF(side / 2.0 - band / 2, side / 2.0 - band / 2, band, band));
    else
        p.drawRect(QRectF(0, side / 2.0 - band / 2, side * 0.6, band));
    p.end();
    return Texture2D::FromImage(image);
}

TexturePtr arrowPicture()
{
    constexpr int side = 64;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Tip on the left edge: at rotation 0 the head points towards -x.
    QPainterPath path;
    path.moveTo(0, side / 2.0);
    path.lineTo(side, 4);
    path.lineTo(side * 0.8, side / 2.0);
    path.lineTo(side, side - 4);
    path.closeSubpath();
    p.drawPath(path);
    p.end();
    return Texture2D::FromImage(image);
}

TexturePtr framePicture()
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return Texture2D::FromImage(image);
}

} // namespace

const LineAssets &LineAssets::Default()
{
    static const LineAssets assets = [] {
        LineAssets a;
        a.lineDefault.name = QStringLiteral("LineDefault");
        a.lineDash1.name = QStringLiteral("LineDash1");
        a.lineDash1.texture = dashTile(false);
        a.lineDash2.name = QStringLiteral("LineDash2");
        a.lineDash2.texture = dashTile(true);
        a.objectFrame = framePicture();
        const TexturePtr arrow = arrowPicture();
        a.arrowTemplate = [arrow](GameObject *parent) {
            GameObject *o = GameObject::Create(QStringLiteral("Arrow"), parent);
            // Two local units: scaled 15 times the zoom, a head of 30 in the 34 box its end search keeps
            // free.
            o->AddComponent<ImageRenderer>(arrow)->SetDrawSize(QSizeF(2, 2));
            return o;
        };
        return a;
    }();
    return assets;
}

} // namespace relmap
