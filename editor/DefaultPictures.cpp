/*
 * Paints the two placeholder textures in memory, so neither needs an image file. Each is the
 * initial value of a function-local static: the first call paints it and later calls return the
 * same TexturePtr.
 */
#include "editor/DefaultPictures.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace relmap {

TexturePtr DefaultPictures::Person()
{
    static const TexturePtr picture = [] {
        QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0xdd, 0xe3, 0xea));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9a, 0xa8, 0xb8));
        p.drawEllipse(QPointF(128, 100), 52, 56);
        // The ellipse runs from y 168 to 338 on an image 256 high, so the lower edge cuts it off
        // into shoulders.
        p.drawEllipse(QRectF(40, 168, 176, 170));
        p.end();
        return Texture2D::FromImage(image);
    }();
    return picture;
}

TexturePtr DefaultPictures::NoImage()
{
    // A soft landscape in the person placeholder's colours: "a picture goes here", where a crossed box
    // read as broken.
    static const TexturePtr picture = [] {
        QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0xdd, 0xe3, 0xea));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9a, 0xa8, 0xb8));
        p.drawEllipse(QPointF(88, 40), 13, 13);
        p.drawPolygon(QPolygonF({QPointF(14, 104), QPointF(50, 56), QPointF(76, 88), QPointF(90, 72),
                                 QPointF(114, 104)}));
        // Painting has to be finished before the image is read into a texture.
        p.end();
        return Texture2D::FromImage(image);
    }();
    return picture;
}

} // namespace relmap
