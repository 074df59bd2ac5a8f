/*
 * Paints a filled or pictured shape over its object's rect through a cached graphics item. The
 * item holds the rect and two ready-made paths: a change of kind, roundness, outline size or rect
 * rebuilds them, while colours and texture only need a repaint. LateUpdate notices a resized
 * object by comparing its rect with the one last built.
 */
#include "editor/NodeShape.h"

#include "editor/ShapePath.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <QGraphicsItem>
#include <QPainter>

namespace relmap {

class NodeShapeItem : public QGraphicsItem
{
public:
    NodeShapeItem(NodeShape &shape, QGraphicsItem *parent) : QGraphicsItem(parent), m_shape(shape)
    {
        // Dragging moves nodes without changing them: a cached picture per item keeps drag frames cheap.
        setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        rebuild();
    }

    QRectF boundingRect() const override { return m_rect; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (m_rect.isEmpty())
            return;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const Color fill = m_shape.m_fill;
        if (const TexturePtr &texture = m_shape.m_texture) {
            painter->save();
            painter->setClipPath(m_path, Qt::IntersectClip);
            // Pictures are stored top-down; the item space is y-up.
            painter->translate(0, m_rect.top() + m_rect.bottom());
            // Mirrors the picture within its own rect: for a rect from y 10 to 110 the shift is
            // 120, so 10 lands on 110 and the picture stays in place.
            painter->scale(1, -1);
            // The fill's alpha fades the picture here, because tinted uses just its red, green and
            // blue.
            painter->setOpacity(painter->opacity() * fill.a);
            painter->drawImage(m_rect, tinted(texture->image(), fill));
            painter->restore();
        } else if (fill.a > 0) {
            painter->fillPath(m_path, fill.toQColor());
        }
        const float width = m_shape.m_outlineSize;
        if (width > 0 && m_shape.m_outline.a > 0) {
            QPen pen(m_shape.m_outline.toQColor(), width);
            pen.setJoinStyle(Qt::MiterJoin);
            painter->strokePath(m_outlinePath, pen);
        }
    }

    void rebuild()
    {
        // Must come before m_rect changes, since boundingRect returns it and Qt needs to handle
        // the old area first.
        prepareGeometryChange();
        m_rect = m_shape.gameObject()->rect();
        m_path = ShapePath::Path(m_shape.m_kind, m_rect, m_shape.m_roundness);
        // A stroke is centred on its path, so moving the path in by half the width keeps the
        // outline inside the rect. With size 8 a 100 by 60 rect gives a 92 by 52 path, and
        // roundness 15 becomes 11.
        const qreal inset = m_shape.m_outlineSize / 2;
        m_outlinePath = ShapePath::Path(m_shape.m_kind, m_rect.adjusted(inset, inset, -inset, -inset),
                                        std::max<qreal>(0, m_shape.m_roundness - inset));
        update();
    }

    QRectF drawnRect() const { return m_rect; }

private:
    static QImage tinted(const QImage &image, Color tint)
    {
        // White changes nothing, so the shared image is returned without touching its pixels.
        if (tint.r >= 1 && tint.g >= 1 && tint.b >= 1)
            return image;
        QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillRect(out.rect(), QColor::fromRgbF(tint.r, tint.g, tint.b));
        // Filling with an opaque colour also made the transparent pixels opaque; this step cuts
        // the result back to the picture's own alpha.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, image);
        return out;
    }

    NodeShape &m_shape;
    QRectF m_rect;
    QPainterPath m_path;
    QPainterPath m_outlinePath;
};

// Created in the body because the item's constructor calls rebuild, which reads the kind,
// roundness and outline size; these members must be initialised by then.
NodeShape::NodeShape() { m_item = new NodeShapeItem(*this, gameObject()->nodeItem()); }

NodeShape::~NodeShape() { delete m_item; }

QGraphicsItem *NodeShape::item() const { return m_item; }

void NodeShape::changed() { m_item->rebuild(); }

void NodeShape::Refresh() { changed(); }

void NodeShape::LateUpdate()
{
    // Layout code sizes objects freely; follow the rect without a call from each of them.
    if (m_item->drawnRect() != gameObject()->rect())
        changed();
}

void NodeShape::SetKind(Kind kind)
{
    if (kind != m_kind) {
        m_kind = kind;
        changed();
    }
}

void NodeShape::SetRoundness(float roundness)
{
    if (roundness != m_roundness) {
        m_roundness = roundness;
        changed();
    }
}

void NodeShape::SetFillColor(Color color)
{
    if (!(color == m_fill)) {
        m_fill = color;
        m_item->update();
    }
}

void NodeShape::SetTexture(TexturePtr texture)
{
    if (texture != m_texture) {
        m_texture = std::move(texture);
        m_item->update();
    }
}

void NodeShape::SetOutlineColor(Color color)
{
    if (!(color == m_outline)) {
        m_outline = color;
        m_item->update();
    }
}

void NodeShape::SetOutlineSize(float size)
{
    // The size sets the inset of the outline path, so a repaint alone would not do.
    if (size != m_outlineSize) {
        m_outlineSize = size;
        changed();
    }
}

} // namespace relmap
