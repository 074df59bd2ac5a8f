#pragma once

#include "editor/lines/BoxGrid.h"
#include "model/Enumerations.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <utility>
#include <vector>

namespace relmap::LineControler {

// The pure geometry of connection lines, in world units (y up). Boxes are world rects whose top()
// is their lowest y.
namespace LineGeometry {

// Candidates tried along a line when walking an end out of the nodes.
inline constexpr int kEndSteps = 200;
// Side of the box an arrow head needs, and its drawn scale, both times the zoom.
inline constexpr float kArrowProbeSide = 34;
inline constexpr float kArrowScale = 15;

// Direction from p1 to p2 in degrees, counter-clockwise from +x.
float getDegree(QPointF p1, QPointF p2);
// Which heads a line shows: (start shown, end shown).
std::pair<bool, bool> isDsipArrow(ArrowType at);
// Whether any corner of objRect lies in one of the boxes (edges count).
bool isOverlapObject(const std::vector<QRectF> &boxes, const QRectF &objRect);
// The first of the candidates s + (e - s) / 200 * i, i = 0..199, at which a box of the sprite's
// size centred there touches no box; the last candidate when every one does.
QPointF getNotOrverlapPositon(QPointF s, QPointF e, float spriteWidth, float spriteHeight,
                              const BoxGrid &boxes);

// Every point the end searches of a straight line from s to e can look at, with probes of this
// side: only the boxes that reach it decide where the ends go.
QRectF SearchStrip(QPointF s, QPointF e, float probe);

// A right-angled family-tree path: out of each node vertically to the middle height, across, and
// in. Ends whose heights differ by less than 5 after walking out are joined at the middle height.
// Each end is walked out with a probe of that side (0: a point, for an end without arrow head).
// `across`, when given, is the height to run across at instead of the middle one.
QPolygonF CornerPath(QPointF s, QPointF e, float startProbe, float endProbe, const BoxGrid &boxes,
                     std::optional<qreal> across = std::nullopt);
// Every point the end searches of that path can look at.
QRectF CornerSearchStrip(QPointF s, QPointF e, float startProbe, float endProbe,
                         std::optional<qreal> across = std::nullopt);

// Closed rectangle: upper left, upper right, lower right, lower left, upper left.
QPolygonF SquarePath(const QRectF &frame);

// The frame round a group's members: left and top margins `lead`, right and bottom `trail`.
// Empty when there are no member rects.
QRectF GroupFrame(const std::vector<QRectF> &memberRects, float lead, float trail);
// Margins of a group frame at the zoom: (left and top, right and bottom).
std::pair<float, float> GroupMargins(float displayScale, bool imageOnly);

// Width of a line of this record width at the zoom, before a dashed line's widening.
float BaseWidth(int lineWidth, float displayScale);
bool IsDashed(LineType type);

// How a solid or dashed line of this base width is painted.
struct Stroke
{
    float width = 0;
    // Texture scale along the line; tiles of a dashed line span one width.
    float textureScaleX = 1;
    bool dashed = false;
};
Stroke StrokeFor(bool dashed, float width);

} // namespace LineGeometry

} // namespace relmap::LineControler
