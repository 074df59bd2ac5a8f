#include "editor/lines/LineGeometry.h"

#include <cmath>
#include <optional>

namespace relmap::LineControler::LineGeometry {

float getDegree(QPointF p1, QPointF p2)
{
    return std::atan2(float(p2.y() - p1.y()), float(p2.x() - p1.x())) * 57.29578f;
}

std::pair<bool, bool> isDsipArrow(ArrowType at)
{
    switch (at) {
    case ArrowType::StartArrow:
        return {true, false};
    case ArrowType::EndArrow:
        return {false, true};
    case ArrowType::BothArrow:
        return {true, true};
    case ArrowType::Nothing:
        break;
    }
    return {false, false};
}

bool isOverlapObject(const std::vector<QRectF> &boxes, const QRectF &objRect)
{
    const qreal l = objRect.left(), r = objRect.right(), b = objRect.top(), t = objRect.bottom();
    const QPointF corners[] = {{l, b}, {l, t}, {r, b}, {r, t}};
    for (const QRectF &box : boxes)
        for (const QPointF &c : corners)
            if (c.x() >= box.left() && c.x() <= box.right() && c.y() >= box.top() && c.y() <= box.bottom())
                return true;
    return false;
}

QPointF getNotOrverlapPositon(QPointF s, QPointF e, float spriteWidth, float spriteHeight,
                              const BoxGrid &boxes)
{
    // Each candidate looks only at the boxes filed in the cells its probe covers (and asks the grid
    // again only when the probe enters other cells): a search costs the boxes along its line, not
    // every box that the line's bounding rect holds, which for a long line is most of the diagram.
    static std::vector<QRectF> near;
    std::optional<BoxGrid::Span> at;
    // Single precision, as the positions are stored.
    const float sx = float(s.x()), sy = float(s.y());
    const float dx = (float(e.x()) - sx) / float(kEndSteps), dy = (float(e.y()) - sy) / float(kEndSteps);
    auto candidateAt = [&](int i) { return QPointF(dx * float(i) + sx, dy * float(i) + sy); };
    auto probeAt = [&](int i) {
        const QPointF c = candidateAt(i);
        return QRectF(c.x() - spriteWidth / 2.0, c.y() - spriteHeight / 2.0, spriteWidth, spriteHeight);
    };
    auto cornerOf = [](const QRectF &probe, int k) {
        return QPointF(k & 1 ? probe.right() : probe.left(), k & 2 ? probe.bottom() : probe.top());
    };
    auto inBox = [](QPointF c, const QRectF &box) {
        return c.x() >= box.left() && c.x() <= box.right() && c.y() >= box.top() && c.y() <= box.bottom();
    };
    QPointF candidate = s;
    for (int i = 0; i < kEndSteps;) {
        candidate = candidateAt(i);
        const QRectF probe = probeAt(i);
        if (const BoxGrid::Span cells = BoxGrid::SpanOf(probe.adjusted(-1, -1, 1, 1)); !at || *at != cells) {
            boxes.InSpan(cells, near);
            at = cells;
        }
        const QRectF *hit = nullptr;
        int corner = 0;
        for (const QRectF &box : near) {
            for (corner = 0; corner < 4 && !inBox(cornerOf(probe, corner), box); ++corner) {
            }
            if (corner < 4) {
                hit = &box;
                break;
            }
        }
        if (!hit)
            return candidate;
        // The candidates move monotonically in x and in y, rounding included, so a corner stays in a
        // box from here up to the step it leaves it: every step before that overlaps too, and the
        // walk goes on from there as it would have one step at a time.
        const QRectF box = *hit;
        int inside = i, outside = kEndSteps;
        while (outside - inside > 1) {
            const int mid = inside + (outside - inside) / 2;
            (inBox(cornerOf(probeAt(mid), corner), box) ? inside : outside) = mid;
        }
        if (outside == kEndSteps)
            return candidateAt(kEndSteps - 1);
        i = outside;
    }
    return candidate;
}

QRectF SearchStrip(QPointF s, QPointF e, float probe)
{
    // The candidates lie on the segment; each probe is centred on one and widened by a unit.
    const double m = probe / 2.0 + 2;
    return QRectF(s, e).normalized().adjusted(-m, -m, m, m);
}

QRectF CornerSearchStrip(QPointF s, QPointF e, float startProbe, float endProbe, std::optional<qreal> across)
{
    const qreal m = across.value_or((s.y() - e.y()) * 0.5 + e.y());
    return SearchStrip(s, QPointF(s.x(), m), startProbe) | SearchStrip(e, QPointF(e.x(), m), endProbe);
}

QPolygonF CornerPath(QPointF s, QPointF e, float startProbe, float endProbe, const BoxGrid &boxes,
                     std::optional<qreal> across)
{
    const qreal m = across.value_or((s.y() - e.y()) * 0.5 + e.y());
    const QPointF c1(s.x(), m), c2(e.x(), m);
    QPointF s2 = getNotOrverlapPositon(s, c1, startProbe, startProbe, boxes);
    QPointF e2 = getNotOrverlapPositon(e, c2, endProbe, endProbe, boxes);
    if (std::abs(s2.y() - e2.y()) < 5) {
        s2.setY(m);
        e2.setY(m);
    }
    return QPolygonF({s2, c1, c2, e2});
}

QPolygonF SquarePath(const QRectF &f)
{
    const QPointF ul(f.left(), f.bottom()), ur(f.right(), f.bottom()), dr(f.right(), f.top()),
        dl(f.left(), f.top());
    return QPolygonF({ul, ur, dr, dl, ul});
}

QRectF GroupFrame(const std::vector<QRectF> &memberRects, float lead, float trail)
{
    if (memberRects.empty())
        return {};
    qreal minX = 999999, minY = 999999, maxX = -999999, maxY = -999999;
    for (const QRectF &r : memberRects) {
        minX = std::min(minX, r.left());
        maxX = std::max(maxX, r.right());
        minY = std::min(minY, r.top());
        maxY = std::max(maxY, r.bottom());
    }
    // y up: the rect's top() is its lowest edge.
    return QRectF(QPointF(minX - lead, minY - trail), QPointF(maxX + trail, maxY + lead));
}

std::pair<float, float> GroupMargins(float displayScale, bool imageOnly)
{
    const float f = 40 * displayScale;
    return {imageOnly ? f + 50 * displayScale : f, f};
}

float BaseWidth(int lineWidth, float displayScale)
{
    return float(lineWidth) * 2 * displayScale;
}

bool IsDashed(LineType type)
{
    return type == LineType::DashLine || type == LineType::DashLine2;
}

Stroke StrokeFor(bool dashed, float width)
{
    Stroke s;
    s.width = width;
    s.dashed = dashed;
    if (s.dashed) {
        // The dash picture is five times as wide as the stroke it shows.
        s.width *= 5;
        s.textureScaleX = s.width != 0 ? 1 / s.width : 1;
    }
    return s;
}

} // namespace relmap::LineControler::LineGeometry
