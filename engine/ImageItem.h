#pragma once

#include "core/Color.h"
#include "engine/ScaledPixmapCache.h"

#include <QGraphicsItem>

namespace relmap {

// Draws a texture upright into a rect given in y-up local units, multiplied by a tint colour:
// stretched, fitted with its aspect kept, or repeated in tiles. Without a texture it fills the rect
// with the colour.
class ImageItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 22 };

    explicit ImageItem(QGraphicsItem *parent = nullptr);
    int type() const override { return Type; }

    void SetRect(const QRectF &rect);
    void SetTexture(TexturePtr texture, Color tint);
    void SetPreserveAspect(bool preserve);
    // Tiles of that size in local units; an empty size draws the picture once.
    void SetTileSize(QSizeF tile);

    // Where the picture lands, in y-up local units.
    QRectF drawnRect() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QRectF m_rect;
    Color m_tint = Color::white();
    ScaledPixmapCache m_pixmap;
    bool m_preserveAspect = false;
    QSizeF m_tile;
};

} // namespace relmap
