/*
 * Draws a slider and turns pointer positions into whole values. A press or drag goes through
 * follow to SetValue, which stores the value, repaints the item and then calls the handler, so the
 * handler already reads the new value.
 */
#include "editor/ScaleSlider.h"

#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/YUpFlip.h"

#include <QGraphicsItem>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace relmap {

class ScaleSliderItem : public QGraphicsItem
{
public:
    ScaleSliderItem(ScaleSlider &slider, QGraphicsItem *parent) : QGraphicsItem(parent), m_slider(slider)
    {
        setTransform(YUpFlip());
    }
    QRectF boundingRect() const override { return YDownRect(m_slider.gameObject()->rect()); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF r = boundingRect();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal knob = r.height();
        // Inset by half the height at each end so the knob stays inside the rect. For 200 by 40
        // the track is 160 long and the knob's radius 16.
        const QRectF track(r.left() + knob / 2, r.center().y() - 6, r.width() - knob, 12);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xc8, 0xd2, 0xdc));
        painter->drawRoundedRect(track, 6, 6);
        const float span = m_slider.maxValue() - m_slider.minValue();
        // An empty range would divide by zero; the knob then rests at the left end.
        const qreal f = span > 0 ? (m_slider.value() - m_slider.minValue()) / span : 0;
        painter->setBrush(QColor(0x46, 0x7f, 0xb8));
        painter->drawEllipse(QPointF(track.left() + f * track.width(), r.center().y()), knob / 2.5, knob / 2.5);
    }
    void changed() { update(); }

private:
    ScaleSlider &m_slider;
};

ScaleSlider::ScaleSlider(float minValue, float maxValue, float value) : m_min(minValue), m_max(maxValue), m_value(value)
{
    m_item = new ScaleSliderItem(*this, gameObject()->nodeItem());
}

ScaleSlider::~ScaleSlider() { delete m_item; }

void ScaleSlider::SetValue(float value)
{
    value = std::clamp(value, m_min, m_max);
    // Stops repeated reports while a drag stays within one step.
    if (value == m_value)
        return;
    m_value = value;
    m_item->changed();
    if (onValueChanged)
        onValueChanged(gameObject());
}

void ScaleSlider::follow(const PointerEventData &e)
{
    const std::optional<QRectF> r = gameObject()->screenRect();
    if (!r || r->width() <= 0)
        return;
    // Measured over the whole rect, and held at the ends when the pointer leaves it. In a range of
    // 2 to 20, a fraction of 0.27 gives 6.86, rounded to 7.
    const qreal f = std::clamp((e.position.x() - r->left()) / r->width(), 0.0, 1.0);
    SetValue(std::round(m_min + float(f) * (m_max - m_min)));
}

} // namespace relmap
