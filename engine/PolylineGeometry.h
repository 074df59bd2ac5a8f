#pragma once

#include <QPointF>
#include <QPolygonF>

#include <vector>

namespace relmap {

// Measurements along a polyline, shared by the renderer and its tests.
class PolylineGeometry
{
public:
    struct Segment
    {
        QPointF from;
        QPointF to;
        qreal startDistance = 0; // length of the line before this segment
    };

    static qreal Length(const QPolygonF &points);
    // Segments of non-zero length, in order.
    static std::vector<Segment> Segments(const QPolygonF &points);
    // The drawn pieces of a dashed line: pattern is on, off, on, off ... lengths, starting with a dash
    // at the first point and running on across corners. A pattern without a positive length, or with
    // no gap, gives the whole line.
    static std::vector<QPolygonF> Dashes(const QPolygonF &points, const std::vector<qreal> &pattern);
};

} // namespace relmap
