/*
 * Holds the settings of a polyline and hands them to the PolylineItem that draws it. The style
 * reaches the item only through apply, which builds it anew from the fields, so setters that
 * change it end with Refresh. Point setters leave the style alone and pass the points straight to
 * the item.
 */
#include "engine/LineRenderer.h"

#include "engine/PolylineItem.h"

#include <algorithm>

namespace relmap {

namespace {
Color times(Color a, Color b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
} // namespace

LineRenderer::LineRenderer() : m_item(new PolylineItem)
{
    SetDefaultRaycastTarget(false);
    adopt(m_item);
    Refresh();
}

void LineRenderer::apply(const QRectF &)
{
    PolylineStyle style;
    style.startWidth = m_startWidth;
    style.endWidth = m_endWidth;
    style.startColor = times(m_startColor, effectiveColor());
    style.endColor = times(m_endColor, effectiveColor());
    // The counts act only as switches: 1 and 8 give the same round joins.
    style.roundJoins = m_cornerVertices > 0;
    style.roundCaps = m_capVertices > 0;
    style.dashPattern = m_material.dashPattern;
    style.texture = m_material.texture;
    style.textureMode =
        m_mode == TextureMode::Tile ? PolylineStyle::TextureMode::Tile : PolylineStyle::TextureMode::Stretch;
    // Tile length is the inverse of the scale, its sign dropped: 4 gives 0.25 and -2 gives 0.5.
    // Zero gives 0 instead of a division by zero.
    const qreal scale = m_material.mainTextureScale.x();
    style.tileLength = scale != 0 ? 1.0 / std::abs(scale) : 0.0;
    m_item->SetStyle(style);
    m_item->SetPoints(m_points);
}

QPointF LineRenderer::GetPosition(int index) const
{
    // An index out of range gives (0, 0), which a real point may also be; positionCount tells them
    // apart.
    return index >= 0 && index < m_points.size() ? m_points[index] : QPointF();
}

void LineRenderer::SetEdgeRepaints(bool on)
{
    m_item->SetEdgeRepaints(on);
}

void LineRenderer::SetPositions(const QPolygonF &points)
{
    m_points = points;
    m_item->SetPoints(m_points);
}

void LineRenderer::SetPosition(int index, QPointF point)
{
    // Setting a point never grows the line; SetPositionCount has to make room first.
    if (index < 0 || index >= m_points.size())
        return;
    m_points[index] = point;
    m_item->SetPoints(m_points);
}

void LineRenderer::SetPositionCount(int count)
{
    // Points added by growing start at (0, 0), so the line runs to the origin until they are set.
    // A negative count empties it.
    m_points.resize(std::max(0, count));
    m_item->SetPoints(m_points);
}

void LineRenderer::SetWidth(qreal start, qreal end)
{
    m_startWidth = std::max<qreal>(0, start);
    m_endWidth = std::max<qreal>(0, end);
    Refresh();
}

void LineRenderer::SetColors(Color start, Color end)
{
    m_startColor = start;
    m_endColor = end;
    Refresh();
}

void LineRenderer::SetNumCornerVertices(int count)
{
    m_cornerVertices = std::max(0, count);
    Refresh();
}

void LineRenderer::SetNumCapVertices(int count)
{
    m_capVertices = std::max(0, count);
    Refresh();
}

void LineRenderer::SetTextureMode(TextureMode mode)
{
    m_mode = mode;
    Refresh();
}

void LineRenderer::SetMaterial(const LineMaterial &material)
{
    m_material = material;
    Refresh();
}

void LineRenderer::SetMainTextureScale(QPointF scale)
{
    m_material.mainTextureScale = scale;
    Refresh();
}

} // namespace relmap
