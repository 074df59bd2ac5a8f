/*
 * Draws a rounded panel and its layered shadow as a graphics item under the object's node item.
 * CardShape owns the item and hands it the object's rect at construction and on each LateUpdate;
 * an unchanged rect costs no repaint.
 */
#include "ui/CardShape.h"

#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace relmap {

class CardItem : public QGraphicsItem
{
public:
    CardItem(QGraphicsItem *parent, const CardShape::Style &style) : QGraphicsItem(parent), m_style(style) {}

    QRectF boundingRect() const override
    {
        // The shadow reaches furthest below, by blur plus offset, 28 + 10 = 38 by default.
        // Painting outside these bounds would leave traces on the screen.
        const qreal m = m_style.shadowBlur + m_style.shadowOffset;
        return m_rect.adjusted(-m, -m, m, m);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (m_rect.isEmpty())
            return;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        // At most half the shorter side: a 100 x 40 rect gets radius 20 instead of 36.
        const qreal radius = std::min<qreal>(m_style.radius, std::min(m_rect.width(), m_rect.height()) / 2);
        // Layers growing outwards with falling alpha make a soft shadow without a blur pass. Y is up
        // here, so "below" is a negative offset.
        constexpr int kLayers = 10;
        const QRectF shadow = m_rect.translated(0, -m_style.shadowOffset);
        for (int i = kLayers; i >= 1; --i) {
            const qreal grow = m_style.shadowBlur * i / kLayers;
            QColor c(0, 0, 0);
            // The layer factors 0.1 to 1.0 add up to 5.5, so 1.8 brings the summed alphas close to
            // shadowAlpha: 0.28 / 10 * 5.5 * 1.8 = 0.277.
            c.setAlphaF(m_style.shadowAlpha / kLayers * (1.0 - qreal(i - 1) / kLayers) * 1.8);
            painter->setBrush(c);
            painter->drawRoundedRect(shadow.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
        }
        painter->setBrush(m_style.fill.toQColor());
        painter->drawRoundedRect(m_rect, radius, radius);
    }

    void setRect(QRectF r)
    {
        if (r == m_rect)
            return;
        // Must come before the assignment, since the scene still needs the old bounds to update
        // its index.
        prepareGeometryChange();
        m_rect = r;
    }

private:
    CardShape::Style m_style;
    QRectF m_rect;
};

CardShape::CardShape(Style style) : m_style(style), m_item(new CardItem(gameObject()->nodeItem(), m_style))
{
    m_item->setRect(gameObject()->rect());
}

CardShape::~CardShape() { delete m_item; }

void CardShape::LateUpdate() { m_item->setRect(gameObject()->rect()); }

} // namespace relmap
