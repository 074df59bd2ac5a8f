#include "engine/ShapeItem.h"

#include "engine/DeviceBlit.h"
#include "engine/ItemCache.h"
#include "engine/PaintCull.h"
#include "engine/PictureFill.h"

#include <QPainter>

#include <cmath>

namespace relmap {

namespace {
constexpr int kShadowLayers = 5;
}

ShapeItem::ShapeItem(QGraphicsItem *parent) : QGraphicsItem(parent) {}

ShapeItem::~ShapeItem()
{
    ItemCache::Forget(m_cacheSlot);
}

void ShapeItem::SetRect(const QRectF &rect)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    rebuild();
}

void ShapeItem::SetShape(ShapeType shape, CornerRadii radii)
{
    if (shape == m_shape && radii == m_radii)
        return;
    m_shape = shape;
    m_radii = radii;
    rebuild();
}

void ShapeItem::SetFill(Color color, TexturePtr texture)
{
    if (color == m_fill && texture == m_texture.texture())
        return;
    m_fill = color;
    m_texture.SetSource(std::move(texture), color);
    m_cache = QPixmap();
    ItemCache::Changed(this, m_cacheSlot);
    update();
}

void ShapeItem::SetOutline(Color color, qreal width)
{
    if (color == m_outline && width == m_outlineWidth)
        return;
    m_outline = color;
    m_outlineWidth = std::max<qreal>(0, width);
    rebuild();
}

void ShapeItem::SetShadow(Color color, QPointF offset, qreal blur)
{
    if (color == m_shadow && offset == m_shadowOffset && std::max<qreal>(0, blur) == m_shadowBlur)
        return;
    m_shadow = color;
    m_shadowOffset = offset;
    m_shadowBlur = std::max<qreal>(0, blur);
    rebuild();
}

void ShapeItem::SetCachedWhole(bool on)
{
    setCacheMode(on ? DeviceCoordinateCache : NoCache);
    m_cache = QPixmap();
}

void ShapeItem::rebuild()
{
    prepareGeometryChange();
    m_cache = QPixmap();
    m_shadowCache = QPixmap();
    m_path = ShapeGeometry::Path(m_shape, m_rect, m_radii);
    m_outlinePath = m_outlineWidth > 0 ? ShapeGeometry::OutlinePath(m_shape, m_rect, m_radii, m_outlineWidth)
                                       : QPainterPath();
    m_bounds = m_rect.normalized();
    if (m_shadow.a > 0)
        m_bounds |= m_bounds.translated(m_shadowOffset)
                        .adjusted(-m_shadowBlur, -m_shadowBlur, m_shadowBlur, m_shadowBlur);
    ItemCache::Changed(this, m_cacheSlot);
    update();
}

bool ShapeItem::isPixelAlignedRect(const QTransform &w) const
{
    if (m_shape != ShapeType::Rectangle || !(m_radii == CornerRadii{}) || w.type() > QTransform::TxScale)
        return false;
    const QRectF device = w.mapRect(m_rect);
    const auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-6; };
    return whole(device.left()) && whole(device.top()) && whole(device.right()) && whole(device.bottom());
}

void ShapeItem::fillWithPicture(QPainter *painter, QSizeF device) const
{
    const QRectF r = m_rect.normalized();
    auto &texture = const_cast<ScaledPixmapCache &>(m_texture);
    // A vector file keeps the picture at its own resolution, whatever size it is shown at.
    const QPixmap &pixmap =
        PaintCull::DrawsVectors(painter) ? texture.FullPixmap() : texture.PixmapFor(device);
    if (pixmap.isNull())
        return;
    QBrush brush(pixmap);
    // The picture's top row goes to the rect's top edge (largest y).
    brush.setTransform(QTransform::fromScale(r.width() / pixmap.width(), -r.height() / pixmap.height()) *
                       QTransform::fromTranslate(r.left(), r.bottom()));
    if (PictureFill::Needed(painter)) {
        // At the picture's own resolution.
        PictureFill::Fill(painter, m_path, brush, pixmap.width() / std::max<qreal>(r.width(), 1e-9));
        return;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawPath(m_path);
}

void ShapeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_path.isEmpty())
        return;
    if (PaintCull::Skips(painter, m_bounds))
        return;
    // Qt's item cache holds the drawing already (a second copy would only cost memory), and a vector
    // file wants the shapes themselves.
    if (cacheMode() != NoCache || PaintCull::DrawsVectors(painter)) {
        paintDirect(painter);
        return;
    }
    const QTransform w = painter->worldTransform();
    const QRectF device = w.mapRect(m_bounds);
    // Shown under a pixel either way (a whole large diagram in view) a shape would leave a faint smear
    // at best: it is one pixel of its outline's colour, or of its fill's, so the diagram's shape shows.
    if (device.width() < kDotBelow && device.height() < kDotBelow) {
        paintDot(painter, device.center());
        return;
    }
    const QSize size(int(std::ceil(device.width())) + 1, int(std::ceil(device.height())) + 1);
    // Curves, strokes and transformed picture brushes cost far more than a blit, so a shape shown
    // small keeps its drawing as a pixmap of the size shown, redrawn when that size or the shape
    // changes but not when it only moves. Large or turned shapes draw directly.
    if (w.type() > QTransform::TxScale) {
        paintDirect(painter);
        return;
    }
    if (qint64(size.width()) * size.height() > kMaxCachedPixels) {
        // The soft shadow's stacked paths are what a large shape costs most: they are kept as a
        // pixmap of their own.
        if (m_shadow.a > 0)
            blitShadow(painter, w);
        paintBody(painter);
        return;
    }
    const QPointF scale(w.m11(), w.m22());
    if (m_cache.isNull() || m_cacheSize != size || m_cacheScale != scale) {
        m_cache = DeviceBlit::Keep(painter, size, device.topLeft(), [this](QPainter *p) { paintDirect(p); });
        m_cacheSize = size;
        m_cacheScale = scale;
    }
    DeviceBlit(painter).Draw(device.topLeft(), m_cache);
}

void ShapeItem::paintDot(QPainter *painter, QPointF device)
{
    const Color ink = m_outlineWidth > 0 && m_outline.a > 0 ? m_outline : m_fill;
    if (ink.a <= 0 && m_texture.isNull())
        return;
    painter->save();
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRectF(std::floor(device.x()), std::floor(device.y()), 1, 1),
                      ink.a > 0 ? ink.toQColor() : QColor(Qt::gray));
    painter->restore();
}

void ShapeItem::blitShadow(QPainter *painter, const QTransform &w)
{
    const qreal g = m_shadowBlur;
    const QRectF device = w.mapRect(m_rect.normalized().translated(m_shadowOffset).adjusted(-g, -g, g, g));
    // Kept with its place within the pixel, so it lands where a direct drawing would.
    const QPointF origin(std::floor(device.left()), std::floor(device.top()));
    const QPointF phase = device.topLeft() - origin;
    const QSize size(int(std::ceil(device.width() + phase.x())) + 1,
                     int(std::ceil(device.height() + phase.y())) + 1);
    const QPointF scale(w.m11(), w.m22());
    if (m_shadowCache.isNull() || m_shadowCache.size() != size || m_shadowCacheScale != scale ||
        m_shadowCachePhase != phase) {
        m_shadowCache = DeviceBlit::Keep(painter, size, origin, [this](QPainter *p) { paintShadow(p); });
        m_shadowCacheScale = scale;
        m_shadowCachePhase = phase;
    }
    DeviceBlit(painter).Draw(origin, m_shadowCache);
}

void ShapeItem::paintDirect(QPainter *painter)
{
    if (m_shadow.a > 0)
        paintShadow(painter);
    paintBody(painter);
}

void ShapeItem::paintShadow(QPainter *painter)
{
    painter->setPen(Qt::NoPen);
    // Stacked, growing copies with a falling alpha read as a soft blur at next to no cost.
    QColor c = m_shadow.toQColor();
    c.setAlphaF(m_shadow.a / kShadowLayers);
    painter->setBrush(c);
    for (int i = 0; i < kShadowLayers; ++i) {
        const qreal grow = m_shadowBlur * i / (kShadowLayers - 1);
        const QRectF r = m_rect.normalized().translated(m_shadowOffset).adjusted(-grow, -grow, grow, grow);
        const qreal k = grow;
        painter->drawPath(ShapeGeometry::Path(
            m_shape, r,
            {m_radii.topLeft + k, m_radii.topRight + k, m_radii.bottomRight + k, m_radii.bottomLeft + k}));
    }
}

void ShapeItem::paintBody(QPainter *painter)
{
    painter->setPen(Qt::NoPen);
    if (!m_texture.isNull()) {
        fillWithPicture(painter, painter->worldTransform().mapRect(m_rect.normalized()).size());
    } else if (m_fill.a > 0) {
        if (isPixelAlignedRect(painter->worldTransform())) {
            // Same pixels as the path (every one wholly in or out); unsmoothed, Qt fills the rect
            // directly instead of rasterising it.
            const bool smooth = painter->testRenderHint(QPainter::Antialiasing);
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->fillRect(m_rect, m_fill.toQColor());
            painter->setRenderHint(QPainter::Antialiasing, smooth);
        } else {
            painter->setBrush(m_fill.toQColor());
            painter->drawPath(m_path);
        }
    }
    if (!m_outlinePath.isEmpty() && m_outline.a > 0) {
        QPen pen(m_outline.toQColor(), m_outlineWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(m_outlinePath);
    }
}

} // namespace relmap
