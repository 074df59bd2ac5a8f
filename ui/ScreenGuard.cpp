/*
 * Draws a flat colour through a graphics item parented to the object's node, while the component
 * itself is the raycast target. The component pushes rect and colour into the item, at once on a
 * colour change and in LateUpdate when the rect has changed.
 */
#include "ui/ScreenGuard.h"

#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <QGraphicsItem>
#include <QPainter>

namespace relmap {

class GuardItem : public QGraphicsItem
{
public:
    explicit GuardItem(QGraphicsItem *parent) : QGraphicsItem(parent) {}
    QRectF boundingRect() const override { return rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // A fully transparent guard paints nothing but still counts as a raycast target.
        if (color.alpha() > 0)
            painter->fillRect(rect, color);
    }
    void set(QRectF r, QColor c)
    {
        // Qt must hear of a geometry change before boundingRect() returns the new value, or its
        // scene index goes stale.
        if (r != rect)
            prepareGeometryChange();
        rect = r;
        color = c;
        update();
    }
    QRectF rect;
    QColor color;
};

ScreenGuard::ScreenGuard(Color color) : m_color(color), m_item(new GuardItem(gameObject()->nodeItem()))
{
    m_item->set(gameObject()->rect(), m_color.toQColor());
}

ScreenGuard::~ScreenGuard() { delete m_item; }

void ScreenGuard::SetColor(Color color)
{
    m_color = color;
    m_item->set(gameObject()->rect(), m_color.toQColor());
}

void ScreenGuard::LateUpdate()
{
    if (m_item->rect != gameObject()->rect())
        m_item->set(gameObject()->rect(), m_color.toQColor());
}

} // namespace relmap
