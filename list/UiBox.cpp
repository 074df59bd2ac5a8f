#include "list/UiBox.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/YUpFlip.h"

#include <QGraphicsItem>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace relmap {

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
        const BoxLook &look = m_box.look();
        const QRectF r = m_rect;
        if (r.isEmpty())
            return;
        painter->setRenderHint(QPainter::Antialiasing);
        if (look.shadow > 0)
            painter->drawPixmap(r.topLeft() - QPointF(look.shadow, look.shadow * 0.5),
                                shadowPixmap(r.size(), look.radius, look.shadow));
        QColor fill = look.fill;
        if (m_box.pressed())
            fill = fill.darker(112);
        if (fill.alpha() > 0) {
            QPainterPath shape;
            shape.addRoundedRect(r, look.radius, look.radius);
            painter->fillPath(shape, fill);
        }
    }

    void changed(bool geometry)
    {
        if (geometry) {
            prepareGeometryChange();
            m_rect = YDownRect(m_box.gameObject()->rect());
        }
        update();
    }

private:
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

    const UiBox &m_box;
    QRectF m_rect;
};

UiBox::UiBox(BoxLook look) : m_look(std::move(look))
{
    m_item = new UiBoxItem(*this, gameObject()->nodeItem());
}

UiBox::~UiBox()
{
    delete m_item;
}

void UiBox::SetFill(const QColor &fill)
{
    if (fill == m_look.fill)
        return;
    m_look.fill = fill;
    m_item->changed(false);
}

void UiBox::RefreshGeometry()
{
    m_item->changed(true);
}

void UiBox::Update()
{
    const bool down = m_button && m_button->pressed();
    if (down == m_pressed)
        return;
    m_pressed = down;
    m_item->changed(false);
}

} // namespace relmap
