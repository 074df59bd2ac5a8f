#pragma once

#include "engine/Graphic.h"
#include "engine/LineMaterial.h"

#include <QPolygonF>

namespace relmap {

class PolylineItem;

// A polyline in the object's local space: points, start and end width and colour (the graphic's
// colour multiplies both), round corners and caps, and a material (solid, dashed, or a texture
// stretched or tiled along the line).
class LineRenderer : public Graphic
{
public:
    enum class TextureMode { Stretch, Tile };

    LineRenderer();

    int positionCount() const { return int(m_points.size()); }
    QPointF GetPosition(int index) const;
    const QPolygonF &positions() const { return m_points; }
    void SetPositions(const QPolygonF &points);
    void SetPosition(int index, QPointF point);
    void SetPositionCount(int count);

    qreal startWidth() const { return m_startWidth; }
    qreal endWidth() const { return m_endWidth; }
    void SetWidth(qreal start, qreal end);
    void SetWidth(qreal width) { SetWidth(width, width); }
    Color startColor() const { return m_startColor; }
    Color endColor() const { return m_endColor; }
    void SetColors(Color start, Color end);

    // More than 0 rounds the corners (or the ends).
    int numCornerVertices() const { return m_cornerVertices; }
    void SetNumCornerVertices(int count);
    int numCapVertices() const { return m_capVertices; }
    void SetNumCapVertices(int count);

    TextureMode textureMode() const { return m_mode; }
    void SetTextureMode(TextureMode mode);
    // The renderer's own copy of the material.
    const LineMaterial &material() const { return m_material; }
    void SetMaterial(const LineMaterial &material);
    void SetMainTextureScale(QPointF scale);
    // See PolylineItem::SetEdgeRepaints.
    void SetEdgeRepaints(bool on);

protected:
    void apply(const QRectF &rect) override;

private:
    PolylineItem *m_item;
    QPolygonF m_points;
    qreal m_startWidth = 1, m_endWidth = 1;
    Color m_startColor = Color::white(), m_endColor = Color::white();
    int m_cornerVertices = 0, m_capVertices = 0;
    TextureMode m_mode = TextureMode::Stretch;
    LineMaterial m_material;
};

} // namespace relmap
