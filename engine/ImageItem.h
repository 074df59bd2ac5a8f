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
    // While the picture is of one colour, a new rect repaints the strips it adds or takes away, not
    // the whole rect: for large fills whose edges move (group frames).
    void SetEdgeRepaints(bool on) { m_edgeRepaints = on; }

    // Where the picture lands, in y-up local units.
    QRectF drawnRect() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    bool oneColour();
    void repaintStrips(const QRectF &from, const QRectF &to) const;

    QRectF m_rect;
    Color m_tint = Color::white();
    ScaledPixmapCache m_pixmap;
    bool m_preserveAspect = false;
    QSizeF m_tile;
    bool m_edgeRepaints = false;
    const Texture2D *m_checkedTexture = nullptr;
    bool m_checkedOneColour = false;
};

} // namespace relmap
