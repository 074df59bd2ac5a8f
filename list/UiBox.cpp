#include "list/UiBox.h"

#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/YUpFlip.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStaticText>

namespace relmap {

static QFont fontOf(const UiBox::Look &look);

class UiBoxItem : public QGraphicsItem
{
public:
    UiBoxItem(const UiBox &box, QGraphicsItem *parent) : QGraphicsItem(parent), m_box(box)
    {
        setTransform(YUpFlip());
        m_rect = YDownRect(m_box.gameObject()->rect());
    }

    QRectF boundingRect() const override
    {
        const qreal s = m_box.look().shadow;
        return m_rect.adjusted(-s, -s, s, s * 2);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const UiBox::Look &look = m_box.look();
        const QRectF r = m_rect;
        if (r.isEmpty())
            return;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        if (look.shadow > 0)
            painter->drawPixmap(r.topLeft() - QPointF(look.shadow, look.shadow * 0.5),
                                shadowPixmap(r.size(), look.radius, look.shadow));
        QPainterPath shape;
        shape.addRoundedRect(r, look.radius, look.radius);
        QColor fill = look.fill;
        if (m_box.pressed() && fill.alpha() > 0)
            fill = fill.darker(112);
        if (fill.alpha() > 0)
            painter->fillPath(shape, fill);
        if (const TexturePtr &image = m_box.image()) {
            painter->save();
            painter->setClipPath(shape);
            painter->drawPixmap(r, scaledPixmap(*image, r.size()), QRectF(QPointF(0, 0), r.size()));
            painter->restore();
        }
        if (look.outlineWidth > 0 && look.outline.alpha() > 0) {
            painter->setPen(QPen(look.outline, look.outlineWidth));
            painter->setBrush(Qt::NoBrush);
            const qreal half = look.outlineWidth / 2;
            painter->drawRoundedRect(r.adjusted(half, half, -half, -half), look.radius, look.radius);
        }
        if (!look.text.isEmpty()) {
            const QFont font = fontOf(look);
            painter->setFont(font);
            painter->setPen(look.textColor);
            const QRectF textRect = r.adjusted(look.padding, 0, -look.padding, 0);
            if (look.wrap) {
                painter->drawText(textRect, int(look.align) | Qt::TextWordWrap, look.text);
            } else {
                drawLine(painter, font, look, textRect);
            }
        }
    }

    void changed(bool geometry)
    {
        if (geometry) {
            prepareGeometryChange();
            m_rect = YDownRect(m_box.gameObject()->rect());
        }
        m_pixmapSource = nullptr;
        update();
    }

private:
    // One line of text, cut with an ellipsis, laid out once until the text or the box changes.
    void drawLine(QPainter *painter, const QFont &font, const UiBox::Look &look, const QRectF &box)
    {
        const QString key = look.text + QChar(0) + QString::number(box.width()) + QChar(0) + font.key();
        if (key != m_lineKey) {
            const QFontMetricsF metrics(font);
            m_line.setText(metrics.elidedText(look.text, Qt::ElideRight, box.width()));
            m_line.setTextFormat(Qt::PlainText);
            m_line.prepare(QTransform(), font);
            m_lineHeight = metrics.height();
            m_lineKey = key;
        }
        const QSizeF size = m_line.size();
        qreal x = box.left();
        if (look.align & Qt::AlignHCenter)
            x = box.center().x() - size.width() / 2;
        else if (look.align & Qt::AlignRight)
            x = box.right() - size.width();
        qreal y = box.center().y() - m_lineHeight / 2;
        if (look.align & Qt::AlignTop)
            y = box.top();
        else if (look.align & Qt::AlignBottom)
            y = box.bottom() - m_lineHeight;
        painter->drawStaticText(QPointF(x, y), m_line);
    }

    QStaticText m_line;
    QString m_lineKey;
    qreal m_lineHeight = 0;

    // A few widening translucent layers read as a soft shadow; drawn once per box size and shared,
    // since every card of a list has the same one.
    static QPixmap shadowPixmap(QSizeF size, qreal radius, qreal shadow)
    {
        static QHash<QString, QPixmap> cache;
        const QString key =
            QStringLiteral("%1x%2r%3s%4").arg(size.width()).arg(size.height()).arg(radius).arg(shadow);
        if (const auto it = cache.constFind(key); it != cache.constEnd())
            return *it;
        QPixmap pixmap((size + QSizeF(2 * shadow, 2 * shadow)).toSize());
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF box(QPointF(shadow, shadow * 0.5), size);
        for (int i = 3; i >= 1; --i) {
            const qreal grow = shadow * i / 3.0;
            p.setBrush(QColor(20, 40, 70, 10));
            p.drawRoundedRect(box.adjusted(-grow, -grow + shadow * 0.5, grow, grow + shadow * 0.5),
                              radius + grow, radius + grow);
        }
        p.end();
        if (cache.size() > 64)
            cache.clear();
        cache.insert(key, pixmap);
        return pixmap;
    }

    // The picture cut to the box's aspect and scaled to the size shown, kept until it changes.
    const QPixmap &scaledPixmap(const Texture2D &image, QSizeF size)
    {
        const QSize want = size.toSize();
        if (m_pixmapSource != &image || m_pixmap.size() != want) {
            const QImage &source = image.image();
            if (source.isNull() || want.isEmpty())
                return m_pixmap;
            const qreal scale = std::max(size.width() / source.width(), size.height() / source.height());
            const QSizeF cut(size.width() / scale, size.height() / scale);
            const QRectF from((source.width() - cut.width()) / 2, (source.height() - cut.height()) / 2,
                              cut.width(), cut.height());
            m_pixmap = QPixmap::fromImage(
                source.copy(from.toRect()).scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            m_pixmapSource = &image;
        }
        return m_pixmap;
    }

    const UiBox &m_box;
    QRectF m_rect;
    const Texture2D *m_pixmapSource = nullptr;
    QPixmap m_pixmap;
};

UiBox::UiBox() : UiBox(Look{}) {}

UiBox::UiBox(Look look, std::function<void()> onClick)
    : m_look(std::move(look)), m_onClick(std::move(onClick))
{
    m_item = new UiBoxItem(*this, gameObject()->nodeItem());
}

UiBox::~UiBox()
{
    delete m_item;
}

void UiBox::SetLook(const Look &look)
{
    const bool geometry = look.shadow != m_look.shadow;
    m_look = look;
    m_item->changed(geometry);
}

void UiBox::SetText(const QString &text)
{
    if (text == m_look.text)
        return;
    m_look.text = text;
    m_item->changed(false);
}

void UiBox::SetFill(const QColor &fill)
{
    if (fill == m_look.fill)
        return;
    m_look.fill = fill;
    m_item->changed(false);
}

void UiBox::SetImage(TexturePtr image)
{
    if (image == m_image)
        return;
    m_image = std::move(image);
    m_item->changed(false);
}

static QFont fontOf(const UiBox::Look &look)
{
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(look.pixelSize);
    font.setBold(look.bold);
    return font;
}

qreal UiBox::textWidth() const
{
    return QFontMetricsF(fontOf(m_look)).horizontalAdvance(m_look.text);
}

void UiBox::RefreshGeometry()
{
    m_item->changed(true);
}

std::optional<QString> UiBox::dumpText() const
{
    if (m_look.text.isEmpty())
        return std::nullopt;
    return m_look.text;
}

void UiBox::setPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    m_item->changed(false);
}

void UiBox::OnPointerDown(const PointerEventData &)
{
    setPressed(true);
}

void UiBox::OnPointerUp(const PointerEventData &)
{
    setPressed(false);
}

void UiBox::OnPointerClick(const PointerEventData &)
{
    // The action may destroy this object (a scene reload); take a copy first.
    if (auto action = m_onClick)
        action();
}

} // namespace relmap
