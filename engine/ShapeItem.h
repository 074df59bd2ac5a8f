#pragma once

#include "core/Color.h"
#include "engine/ScaledPixmapCache.h"
#include "engine/ShapeGeometry.h"

#include <QGraphicsItem>
#include <QPainterPath>
#include <QPixmap>

namespace relmap {

// Draws one vector shape in y-up local units: a fill (colour, or a texture stretched over the shape's
// rect and multiplied by the colour), an outline kept inside the rect, and an optional soft shadow.
class ShapeItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 20 };

    explicit ShapeItem(QGraphicsItem *parent = nullptr);
    ~ShapeItem() override;
    int type() const override { return Type; }

    void SetRect(const QRectF &rect);
    void SetShape(ShapeType shape, CornerRadii radii);
    void SetFill(Color color, TexturePtr texture);
    void SetOutline(Color color, qreal width);
    // A shadow below the shape (offset in local units, y up) blurred over `blur` units.
    void SetShadow(Color color, QPointF offset, qreal blur);
    // Keeps the whole drawing, however large, in Qt's device-coordinate item cache.
    void SetCachedWhole(bool on);

    QRectF rect() const { return m_rect; }
    const QPainterPath &path() const { return m_path; }

    QRectF boundingRect() const override { return m_bounds; }
    QPainterPath shape() const override { return m_path; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

    // Shapes shown up to this many device pixels keep their drawing as a pixmap.
    static constexpr qint64 kMaxCachedPixels = 256 * 256;
    // Shapes shown smaller than this many device pixels both ways are drawn as one pixel.
    static constexpr qreal kDotBelow = 1.5;

private:
    void rebuild();
    void paintDirect(QPainter *painter);
    void paintShadow(QPainter *painter);
    void paintBody(QPainter *painter);
    void paintDot(QPainter *painter, QPointF device);
    void blitShadow(QPainter *painter, const QTransform &w);
    void fillWithPicture(QPainter *painter, QSizeF device) const;
    // An unrounded rectangle whose edges fall on device pixel edges.
    bool isPixelAlignedRect(const QTransform &w) const;

    QRectF m_rect;
    ShapeType m_shape = ShapeType::Rectangle;
    CornerRadii m_radii;
    Color m_fill = Color::white();
    ScaledPixmapCache m_texture;
    Color m_outline = Color::black();
    qreal m_outlineWidth = 0;
    Color m_shadow = Color::clear();
    QPointF m_shadowOffset;
    qreal m_shadowBlur = 0;

    QPainterPath m_path;
    QPainterPath m_outlinePath;
    QPixmap m_cache; // the drawing at the size last shown
    QSize m_cacheSize;
    QPointF m_cacheScale;
    QPixmap m_shadowCache; // a large shape's shadow at the scale last shown
    QPointF m_shadowCacheScale;
    QPointF m_shadowCachePhase;
    QRectF m_bounds;
    qsizetype m_cacheSlot = -1; // see ItemCache
};

} // namespace relmap
