/*
 * Measures a polyline by distance along it and cuts it into the pieces a dash pattern leaves
 * visible. Segments pairs neighbouring points and notes the distance covered before each pair;
 * Dashes walks that list and carries its place in the pattern across the corners. Nothing is kept
 * between calls, and a single point or only repeated ones give no segments and no dashes.
 */
#include "engine/PolylineGeometry.h"

#include <QLineF>

#include <numeric>

namespace relmap {

qreal PolylineGeometry::Length(const QPolygonF &points)
{
    qreal length = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        length += QLineF(points[i - 1], points[i]).length();
    return length;
}

std::vector<PolylineGeometry::Segment> PolylineGeometry::Segments(const QPolygonF &points)
{
    std::vector<Segment> out;
    qreal at = 0;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const qreal length = QLineF(points[i - 1], points[i]).length();
        // Repeated points are dropped here, which lets Dashes divide by a segment's length.
        if (length <= 0)
            continue;
        out.push_back({points[i - 1], points[i], at});
        at += length;
    }
    return out;
}

std::vector<QPolygonF> PolylineGeometry::Dashes(const QPolygonF &points, const std::vector<qreal> &pattern)
{
    const auto segments = Segments(points);
    if (segments.empty())
        return {};
    qreal period = 0, gaps = 0;
    bool valid = pattern.size() >= 2;
    for (size_t i = 0; i < pattern.size(); ++i) {
        valid = valid && pattern[i] >= 0;
        period += pattern[i];
        if (i % 2)
            gaps += pattern[i];
    }
    // A positive period also lets the cutting loop end, since each round of the pattern uses up
    // that much line.
    if (!valid || period <= 0 || gaps <= 0) {
        QPolygonF whole{segments.front().from};
        for (const Segment &s : segments)
            whole << s.to;
        return {whole};
    }

    std::vector<QPolygonF> out;
    size_t index = 0;        // current pattern entry
    qreal left = pattern[0]; // length left in it
    QPolygonF piece;
    for (const Segment &s : segments) {
        const QLineF line(s.from, s.to);
        const qreal length = line.length();
        qreal at = 0;
        if (index % 2 == 0 && piece.isEmpty())
            piece << s.from;
        // With pattern 2, 1 on a segment of 5, the cuts fall at 2 and 3, giving dashes 0 to 2 and
        // 3 to 5. The second stays open in piece, as it may go on round the corner.
        while (length - at > left) {
            at += left;
            const QPointF p = line.pointAt(at / length);
            if (index % 2 == 0) {
                piece << p;
                if (piece.size() >= 2)
                    out.push_back(piece);
                piece.clear();
            } else {
                piece = QPolygonF{p};
            }
            index = (index + 1) % pattern.size();
            left = pattern[index];
        }
        left -= length - at;
        if (index % 2 == 0)
            piece << s.to;
    }
    if (index % 2 == 0 && piece.size() >= 2)
        out.push_back(piece);
    return out;
}

} // namespace relmap
