/*
 * Puts up a two-button question with a freshly painted picture and reports the pressed button as
 * "yes" or "no" through one callback. MessageHelper shows the box and later runs the closure that
 * belongs to the pressed button.
 */
#include "ui/MessageDemo.h"

#include "core/Texture2D.h"
#include "platform/Localization.h"
#include "ui/MessageHelper.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace relmap {

namespace {

// Two persons and a relation, drawn as a small diagram picture.
TexturePtr samplePicture()
{
    QImage image(560, 320, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(0xe8, 0xee, 0xfe));
    sky.setColorAt(1, QColor(0xf7, 0xf9, 0xff));
    p.fillRect(image.rect(), sky);
    p.setPen(QPen(QColor(0x9a, 0xa8, 0xc8), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(150, 170, 410, 170);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5b, 0x7c, 0xf6));
    p.drawEllipse(QPointF(130, 170), 78, 78);
    p.setBrush(QColor(0xf0, 0x8a, 0x5d));
    p.drawEllipse(QPointF(430, 170), 78, 78);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(220, 140, 120, 60), 30, 30);
    // Painting has to be finished before the image is read.
    p.end();
    return Texture2D::FromImage(image);
}

} // namespace

void MessageDemo::Open(std::function<void(const QString &)> answered)
{
    // Makes one closure per button. Each holds its own copy of answered, since a press comes after
    // Open has returned; what can stay a bare pointer because it points to a string literal.
    auto answer = [answered](const char *what) {
        return [answered, what] {
            if (answered)
                answered(QString::fromLatin1(what));
        };
    };
    MessageHelper::Show(QStringLiteral("Share this diagram as a picture?"), samplePicture(),
                        Localization::Text(QStringLiteral("YES")), Localization::Text(QStringLiteral("NO")), answer("yes"), answer("no"));
}

} // namespace relmap
