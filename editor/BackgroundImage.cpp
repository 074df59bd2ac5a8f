/*
 * Paints an object's rect with a colour or a tinted picture, through a graphics item hung under
 * the object's own node item. Setting new paint drops the tinted pixmap, and the next paint with a
 * picture builds it again, so several changes between two paints cost one tint. Once per late
 * update the object's rect is compared with the one last laid out, and a difference triggers a
 * rebuild.
 */
#include "editor/BackgroundImage.h"

#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/YUpFlip.h"

#include <QGraphicsItem>
#include <QPainter>

namespace relmap {

class BackgroundImageItem : public QGraphicsItem
{
public:
    BackgroundImageItem(BackgroundImage &owner, QGraphicsItem *parent) : QGraphicsItem(parent), m_owner(owner)
    {
        setTransform(YUpFlip());
        // No item cache: the canvas is larger than the screen, its cached copy would take screens of
        // pixmap memory and push the nodes' caches out, and a fill of the exposed part is cheap.
        rebuild();
    }
    QRectF boundingRect() const override { return m_box; }
    QRectF yUpRect() const { return m_rect; }

    void rebuild()
    {
        // Must come before m_box changes: the scene indexes the item by boundingRect(), which
        // returns m_box.
        prepareGeometryChange();
        m_rect = m_owner.gameObject()->rect();
        m_box = YDownRect(m_rect);
        m_tinted = QPixmap();
        update();
    }
    void changed()
    {
        m_tinted = QPixmap();
        update();
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const Color c = m_owner.m_color;
        if (!m_owner.m_texture) {
            painter->fillRect(m_box, c.toQColor());
            return;
        }
        if (m_tinted.isNull())
            m_tinted = QPixmap::fromImage(tint(m_owner.m_texture->image(), c));
        // The tint leaves alpha out, so it is applied here on top of the inherited opacity: 0.5
        // inherited and 0.5 in the colour paint at 0.25.
        painter->setOpacity(painter->opacity() * c.a);
        if (m_owner.m_tiled)
            painter->drawTiledPixmap(m_box, m_tinted);
        else
            painter->drawPixmap(m_box, m_tinted, m_tinted.rect());
    }

private:
    static QImage tint(const QImage &image, Color c)
    {
        if (c.r >= 1 && c.g >= 1 && c.b >= 1)
            return image;
        QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&out);
        // Multiplying scales the channels, so 200 under 0.5 becomes about 100, but the opaque fill
        // also covers transparent pixels. DestinationIn then cuts the result back to the picture's
        // own alpha.
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillRect(out.rect(), QColor::fromRgbF(c.r, c.g, c.b));
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, image);
        return out;
    }

    BackgroundImage &m_owner;
    QRectF m_rect, m_box;
    QPixmap m_tinted;
};

BackgroundImage::BackgroundImage() { m_item = new BackgroundImageItem(*this, gameObject()->nodeItem()); }
BackgroundImage::~BackgroundImage() { delete m_item; }

void BackgroundImage::Set(Color color, TexturePtr texture, bool tiled)
{
    m_color = color;
    m_texture = std::move(texture);
    m_tiled = tiled;
    m_item->changed();
}

void BackgroundImage::LateUpdate()
{
    if (m_item->yUpRect() != gameObject()->rect())
        m_item->rebuild();
}

} // namespace relmap
