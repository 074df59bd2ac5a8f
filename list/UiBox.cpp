/*
 * Draws a rounded card with a soft shadow by copying a cached pixmap rather than painting paths on
 * each repaint. The component owns a graphics item that reads the look and the pressed state back
 * from it through a reference. SetFill, RefreshGeometry and Update change that state first and
 * then call the item's changed(), which schedules the repaint. Painting fetches the pixmap from a
 * static cache and blits it at whole device pixels, or draws it through the painter's transform
 * when the view is turned or mirrored.
 */
#include "list/UiBox.h"

#include "engine/Button.h"
#include "engine/DeviceBlit.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/YUpFlip.h"

#include <QGraphicsItem>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>

#include <cmath>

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
        // Room for the widest shadow layer, which sits half a shadow lower than the card: with a
        // shadow of 8 it reaches 8 to each side, 4 above and 12 below, all inside the 8, 8 and 16
        // allowed here.
        const qreal s = m_box.look().shadow;
        return m_rect.adjusted(-s, -s, s, s * 2);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const BoxLook &look = m_box.look();
        if (m_rect.isEmpty())
            return;
        QColor fill = look.fill;
        // A factor of 112 divides the colour's brightness by 1.12, so a value of 224 becomes 200.
        if (m_box.pressed())
            fill = fill.darker(112);
        const QTransform w = painter->worldTransform();
        if (w.type() <= QTransform::TxScale && w.m11() > 0 && w.m22() > 0) {
            paintFromPixmap(painter, fill, w);
            return;
        }
        // Turned or mirrored: the unit-scale drawing, transformed.
        painter->drawPixmap(m_rect.topLeft() - QPointF(look.shadow, look.shadow * 0.5),
                            cardPixmap(m_rect.size(), look, fill, {1, 1}));
    }

    void changed(bool geometry)
    {
        if (geometry) {
            // Has to run before m_rect changes, because the scene still needs the old bounding
            // rect to clear and reindex the item.
            prepareGeometryChange();
            m_rect = YDownRect(m_box.gameObject()->rect());
        }
        update();
    }

private:
    // Blitted at whole device pixels, so the drawing is copied, never resampled. An opaque card's
    // inside is its plain fill: that part is filled, and only the rim and the shadow are blended.
    void paintFromPixmap(QPainter *painter, const QColor &fill, const QTransform &w) const
    {
        const BoxLook &look = m_box.look();
        const qreal s = look.shadow;
        const QPointF scale(w.m11(), w.m22());
        // This reference points into the cache and holds only until the next cardPixmap call,
        // which may clear or grow the hash.
        const QPixmap &pixmap = cardPixmap(m_rect.size(), look, fill, scale);
        const QPoint at = w.map(m_rect.topLeft() - QPointF(s, s * 0.5)).toPoint();
        DeviceBlit blit(painter);
        // A translucent card shows the shadow layers through its fill, so its inside can't be
        // replaced by a plain rectangle.
        if (fill.alpha() < 255) {
            blit.Draw(at, pixmap);
            return;
        }
        // Edges round inwards, so partly covered pixels stay in the blended rim. With shadow 6,
        // width 101 and scale 1.25, x0 is 7.5 rounded up to 8 and x1 is 133.75 rounded down to
        // 133.
        const int x0 = int(std::ceil(s * scale.x()));
        const int x1 = int(std::floor((s + m_rect.width()) * scale.x()));
        const int y0 = int(std::ceil(s * 0.5 * scale.y()));
        const int y1 = int(std::floor((s * 0.5 + m_rect.height()) * scale.y()));
        // The extra pixel keeps the antialiased end of the curve out of the filled area.
        const int corner = int(std::ceil(look.radius * std::max(scale.x(), scale.y()))) + 1;
        // The two bars form a cross that leaves out the four corners. On a card too small for two
        // corners a bar comes out empty and takes nothing from the rim, so the pixmap supplies
        // those pixels.
        const QRect across(x0, y0 + corner, x1 - x0, y1 - y0 - 2 * corner);
        const QRect down(x0 + corner, y0, x1 - x0 - 2 * corner, y1 - y0);
        const QRegion rim = QRegion(pixmap.rect()) - across - down;
        for (const QRect &part : rim)
            blit.Draw(at, pixmap, part);
        // The bars overlap in the middle, which is harmless because the fill is opaque here.
        for (const QRect &inside : {across, down})
            if (!inside.isEmpty())
                painter->fillRect(inside.translated(at), fill);
    }

    // The card and its shadow at the scale shown, drawn once per size and look and shared, since
    // every card of a list has the same one. A few widening translucent layers read as a soft shadow.
    static const QPixmap &cardPixmap(QSizeF size, const BoxLook &look, const QColor &fill, QPointF scale)
    {
        static QHash<QString, QPixmap> cache;
        const qreal shadow = look.shadow;
        const qreal radius = look.radius;
        // Everything that alters the pixels belongs in the key. The fill passed in is the darkened
        // one while pressed, so a pressed card gets its own entry.
        const QString key = QStringLiteral("%1x%2r%3s%4f%5@%6,%7")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(radius)
                                .arg(shadow)
                                .arg(fill.rgba())
                                .arg(scale.x())
                                .arg(scale.y());
        if (const auto it = cache.constFind(key); it != cache.constEnd())
            return *it;
        const QSizeF whole = size + QSizeF(2 * shadow, 2 * shadow);
        QPixmap pixmap(int(std::ceil(whole.width() * scale.x())), int(std::ceil(whole.height() * scale.y())));
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale.x(), scale.y());
        p.setPen(Qt::NoPen);
        const QRectF box(QPointF(shadow, shadow * 0.5), size);
        // Widest layer first: a shadow of 6 gives layers grown by 6, 4 and 2, each moved down by
        // 3. Their faint alphas add up towards the card. Without a shadow the loop does not run.
        for (int i = 3; shadow > 0 && i >= 1; --i) {
            const qreal grow = shadow * i / 3.0;
            p.setBrush(QColor(20, 40, 70, 10));
            p.drawRoundedRect(box.adjusted(-grow, -grow + shadow * 0.5, grow, grow + shadow * 0.5),
                              radius + grow, radius + grow);
        }
        if (fill.alpha() > 0) {
            QPainterPath shape;
            shape.addRoundedRect(box, radius, radius);
            p.fillPath(shape, fill);
        }
        p.end();
        // Clearing comes before the insert so that the returned reference stays valid. Cards whose
        // pixmap was dropped have it drawn again at their next paint.
        if (cache.size() > 64)
            cache.clear();
        return *cache.insert(key, pixmap);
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
    // The item refers back to this box, so it must not outlive it.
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
    // The button is polled, and only a change of state causes a repaint. A box that follows no
    // button stays unpressed.
    const bool down = m_button && m_button->pressed();
    if (down == m_pressed)
        return;
    m_pressed = down;
    m_item->changed(false);
}

} // namespace relmap
