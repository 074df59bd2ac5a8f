#include "editor/DefaultPictures.h"

#include <QImage>
#include <QPainter>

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
        // This ellipse spans y 168 to 338 in an image 256 pixels high, so its lower part is cut
        // off and the rest reads as shoulders.
        p.drawEllipse(QRectF(40, 168, 176, 170));
        p.end();
        return Texture2D::FromImage(image);
    }();
    return picture;
}

TexturePtr DefaultPictures::NoImage()
{
    static const TexturePtr picture = [] {
        QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0xee, 0xee, 0xee));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xbb, 0xbb, 0xbb), 6));
        p.drawRect(QRectF(8, 8, 112, 112));
        p.drawLine(QPointF(8, 8), QPointF(120, 120));
        p.drawLine(QPointF(120, 8), QPointF(8, 120));
        p.end();
        return Texture2D::FromImage(image);
    }();
    return picture;
}

} // namespace relmap
