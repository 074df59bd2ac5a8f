#include "engine/PolylineItem.h"

#include "engine/PolylineGeometry.h"

#include "engine/PaintCull.h"
#include "engine/PictureFill.h"

#include <QGraphicsScene>
#include <QPainter>

#include <QtMath>

namespace relmap {

namespace {
Color mix(Color a, Color b, qreal t)
{
    const float k = float(t);
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
} // namespace

PolylineItem::PolylineItem(QGraphicsItem *parent) : QGraphicsItem(parent) {}

void PolylineItem::SetPoints(const QPolygonF &points)
{
    if (points == m_points)
        return;
    if (m_edgeRepaints && scene()) {
        // Nothing but the bands changes on screen; Qt's repaint of the old and new bounds would
        // cover the whole area inside.
        const QPolygonF old = m_points;
        m_points = points;
        m_bounds = measuredBounds();
        repaintBands(old);
        repaintBands(m_points);
        return;
    }
    m_points = points;
    rebuild();
}

void PolylineItem::repaintBands(const QPolygonF &points) const
{
    const qreal r = reach();
    const QTransform toScene = sceneTransform();
    for (qsizetype i = 1; i < points.size(); ++i)
        scene()->update(toScene.mapRect(QRectF(points[i - 1], points[i]).normalized().adjusted(-r, -r, r, r))
                            .adjusted(-2, -2, 2, 2));
}

void PolylineItem::SetStyle(const PolylineStyle &style)
{
    // Set again with every sync of its object; an unchanged style must not repaint the whole line.
    if (style.startWidth == m_style.startWidth && style.endWidth == m_style.endWidth &&
        style.startColor == m_style.startColor && style.endColor == m_style.endColor &&
        style.roundJoins == m_style.roundJoins && style.roundCaps == m_style.roundCaps &&
        style.dashPattern == m_style.dashPattern && style.texture == m_style.texture &&
        style.textureMode == m_style.textureMode && style.tileLength == m_style.tileLength)
        return;
    m_style = style;
    // The texture takes the start colour; per-vertex colours only shade untextured lines.
    m_texture.SetSource(style.texture, style.startColor);
    rebuild();
}

void PolylineItem::rebuild()
{
    prepareGeometryChange();
    m_bounds = measuredBounds();
    update();
}

qreal PolylineItem::reach() const
{
    // Miter joins may reach out further than half the width.
    return std::max(m_style.startWidth, m_style.endWidth) * (m_style.roundJoins ? 0.5 : 2.0) + 1;
}

QRectF PolylineItem::measuredBounds() const
{
    const qreal r = reach();
    return m_points.boundingRect().adjusted(-r, -r, r, r);
}

bool PolylineItem::uniform() const
{
    return m_style.startWidth == m_style.endWidth && m_style.startColor == m_style.endColor;
}

QPen PolylineItem::pen(qreal width, Color color) const
{
    QPen p(color.toQColor(), width);
    p.setCapStyle(m_style.roundCaps ? Qt::RoundCap : Qt::FlatCap);
    p.setJoinStyle(m_style.roundJoins ? Qt::RoundJoin : Qt::MiterJoin);
    return p;
}

void PolylineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_points.size() < 2)
        return;
    if (PaintCull::Skips(painter, m_bounds))
        return;
    if (!m_texture.isNull()) {
        paintTextured(painter);
        return;
    }
    painter->setBrush(Qt::NoBrush);
    if (uniform()) {
        painter->setPen(pen(m_style.startWidth, m_style.startColor));
        if (m_style.dashPattern.empty()) {
            painter->drawPolyline(m_points);
            return;
        }
        std::vector<qreal> pattern;
        for (qreal v : m_style.dashPattern)
            pattern.push_back(v * m_style.startWidth);
        for (const QPolygonF &piece : PolylineGeometry::Dashes(m_points, pattern))
            painter->drawPolyline(piece);
        return;
    }
    // Width and colour change along the line: each segment takes the values at its middle, and the
    // dashes run on from one segment to the next.
    const qreal total = PolylineGeometry::Length(m_points);
    for (const auto &s : PolylineGeometry::Segments(m_points)) {
        const qreal length = QLineF(s.from, s.to).length();
        const qreal t = total > 0 ? (s.startDistance + length / 2) / total : 0;
        const qreal width =
            std::max<qreal>(0.01, m_style.startWidth + (m_style.endWidth - m_style.startWidth) * t);
        QPen p = pen(width, mix(m_style.startColor, m_style.endColor, t));
        if (!m_style.dashPattern.empty()) {
            p.setDashPattern(QList<qreal>(m_style.dashPattern.begin(), m_style.dashPattern.end()));
            p.setDashOffset(s.startDistance / width);
        }
        painter->setPen(p);
        painter->drawLine(s.from, s.to);
    }
}

void PolylineItem::paintPlain(QPainter *painter, qreal deviceScale)
{
    QColor color = m_texture.AverageColor();
    const qreal width = (m_style.startWidth + m_style.endWidth) / 2;
    // The same ink goes into a line one device pixel wide, unsmoothed (thinner, Qt would draw a whole
    // pixel anyway): Qt draws those with its cosmetic stroker, far cheaper than filling a wide
    // stroke's outline or smoothing its edges, and a faint line that thin shows no steps.
    if (deviceScale <= 0 || width <= 0)
        return;
    const qreal pixel = 1 / deviceScale;
    color.setAlphaF(std::min<float>(1, color.alphaF() * float(width / pixel)));
    if (color.alpha() == 0)
        return;
    QPen p(color, pixel);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(p);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(m_points);
    painter->restore();
}

void PolylineItem::paintTextured(QPainter *painter)
{
    const QPixmap &pixmap = m_texture.FullPixmap();
    if (pixmap.isNull())
        return;
    const qreal total = PolylineGeometry::Length(m_points);
    const qreal tile = m_style.textureMode == PolylineStyle::TextureMode::Tile ? m_style.tileLength : total;
    if (tile <= 0)
        return;
    // Dashes drawn as pictures are kept at the size they are shown.
    const qreal deviceScale = std::sqrt(std::abs(painter->worldTransform().determinant()));
    if (!PaintCull::DrawsVectors(painter) &&
        DrawsPlain(tile * deviceScale, std::max(m_style.startWidth, m_style.endWidth) * deviceScale)) {
        paintPlain(painter, deviceScale);
        return;
    }
    painter->setPen(Qt::NoPen);
    for (const auto &s : PolylineGeometry::Segments(m_points)) {
        const qreal t = total > 0 ? (s.startDistance + QLineF(s.from, s.to).length() / 2) / total : 0;
        const qreal width = m_style.startWidth + (m_style.endWidth - m_style.startWidth) * t;
        const QLineF line(s.from, s.to);
        QTransform along;
        along.translate(s.from.x(), s.from.y());
        along.rotate(-line.angle()); // QLineF measures angles the other way round
        // Texture u runs along the line from its start, v across the full width.
        QBrush brush(pixmap);
        brush.setTransform(QTransform::fromScale(tile / pixmap.width(), width / pixmap.height()) *
                           QTransform::fromTranslate(-s.startDistance, -width / 2) * along);
        const qreal h = width / 2;
        // Half a width past each inner corner closes the gap between segments.
        const qreal before = s.startDistance > 0 ? h : 0;
        const qreal after = s.startDistance + line.length() < total - 1e-9 ? h : 0;
        const QPolygonF piece =
            along.map(QPolygonF(QRectF(-before, -h, line.length() + before + after, width)));
        if (PictureFill::Needed(painter)) {
            QPainterPath path;
            path.addPolygon(piece);
            PictureFill::Fill(painter, path, brush, deviceScale);
            continue;
        }
        painter->setBrush(brush);
        painter->drawPolygon(piece);
    }
}

} // namespace relmap
