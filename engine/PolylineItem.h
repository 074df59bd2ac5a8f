#pragma once

#include "core/Color.h"
#include "engine/ScaledPixmapCache.h"

#include <QGraphicsItem>
#include <QPolygonF>

#include <vector>

namespace relmap {

struct PolylineStyle
{
    enum class TextureMode { Stretch, Tile };

    qreal startWidth = 1;
    qreal endWidth = 1;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool roundJoins = false;
    bool roundCaps = false;
    // Dash lengths (on, off, ...) in multiples of the width; empty for a solid line.
    std::vector<qreal> dashPattern;
    // A texture runs along the line, across its full width: stretched once over the whole length, or
    // repeated every tileLength units.
    TexturePtr texture;
    TextureMode textureMode = TextureMode::Stretch;
    qreal tileLength = 1;
};

// Draws a polyline in y-up local units.
class PolylineItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 23 };

    explicit PolylineItem(QGraphicsItem *parent = nullptr);
    int type() const override { return Type; }

    void SetPoints(const QPolygonF &points);
    void SetStyle(const PolylineStyle &style);
    // New points repaint bands along the old and the new segments, not the whole bounds: for long
    // outlines round an area that stays as it is (group frames).
    void SetEdgeRepaints(bool on) { m_edgeRepaints = on; }
    const QPolygonF &points() const { return m_points; }
    const PolylineStyle &style() const { return m_style; }

    // A textured line whose tiles and width are both shown shorter than this many device pixels is
    // drawn in the texture's mean colour: a picture shrunk that far is sampled, not averaged, so a
    // dash picture's stroke (a fifth of the width) shows in some places and vanishes in others, and
    // each segment's picture fill costs a trip through Qt's worker threads. Dashed lines of the
    // thinnest width reach five pixels at zoom 0.5.
    static constexpr qreal kPlainBelowPixels = 5.0;
    // Whether a textured line with tiles and width of these device lengths is drawn plain.
    static bool DrawsPlain(qreal tilePixels, qreal widthPixels)
    {
        return tilePixels < kPlainBelowPixels && widthPixels < kPlainBelowPixels;
    }

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    void rebuild();
    QRectF measuredBounds() const;
    qreal reach() const;
    void repaintBands(const QPolygonF &points) const;
    bool uniform() const;
    QPen pen(qreal width, Color color) const;
    void paintTextured(QPainter *painter);
    void paintPlain(QPainter *painter, qreal deviceScale);

    QPolygonF m_points;
    PolylineStyle m_style;
    ScaledPixmapCache m_texture;
    QRectF m_bounds;
    bool m_edgeRepaints = false;
};

} // namespace relmap
