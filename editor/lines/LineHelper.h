#pragma once

#include "editor/lines/BoxGrid.h"
#include "core/Color.h"
#include "model/Enumerations.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace relmap {

class GameObject;
class LineRenderer;
class MyLine;
struct LineAssets;

namespace LineControler {

class LineIndex;

// Line objects: made below the lines area, each with a polyline, two arrow heads and a MyLine record.
// Their points are canvas points (world units from the lines area's origin) whatever the area's zoom.
namespace LineHelper {

inline const QString kLineTag = QStringLiteral("Line");
inline const QString kSolidName = QStringLiteral("LineStraight");
inline const QString kDashName = QStringLiteral("LineDashRender");
inline const QString kDashMaterialName = QStringLiteral("LineDashRenderMaterial");

// A line object of the look the type selects, with its record and arrow heads.
GameObject *MakeAndAdjustLineObject(GameObject *tf, LineType lt, const LineAssets &assets);
GameObject *MakeLineObject(GameObject *tf, const LineAssets &assets);
GameObject *MakeLineDashObject(GameObject *tf, int pattern, const LineAssets &assets);
void setArrowSprite(GameObject *parent, const LineAssets &assets);
// As MakeAndAdjustLineObject, but during a full redraw the index's spare of this look that FirstLine
// would find when it has one (its record is then written and it is filed by the caller, as a new line is).
GameObject *TakeOrMakeLine(GameObject *tf, LineIndex *index, const std::vector<QString> &baseIDs,
                           const std::function<bool(const MyLine &)> &match, LineType lt,
                           const LineAssets &assets);
// A spare taken back that its redraw did not draw is left as a new line is: drawing nothing.
void SettleTaken(GameObject *line);

// Width (before the dash widening) and colour; a dashed object is widened and its tiles rescaled.
void UpdateLineProperty(GameObject *line, Color color, float width);

// Ends walked out of the boxes; arrow heads placed, turned and shown by the record's arrow type.
void DrawLineStraight(GameObject *line, QPointF start, QPointF end, const BoxGrid &avoid, float displayScale);
void DrawLineCorner(GameObject *line, QPointF start, QPointF end, const BoxGrid &avoid, float displayScale,
                    std::optional<qreal> across = std::nullopt);
// A closed rectangle with no arrow heads.
void DrawLineSquare(GameObject *line, const QRectF &frame);
// Places one arrow head for the end at start walking towards end; returns the line's end.
QPointF adjustArrowPoint(GameObject *arrow, QPointF start, QPointF end, bool isDisp, const BoxGrid &avoid,
                         float displayScale);

// The translucent fill of a group frame.
void SetFrameFill(GameObject *line, const QRectF &frame, Color groupBackColor, const LineAssets &assets);

MyLine *record(const GameObject *line);
LineRenderer *renderer(const GameObject *line);
bool isDashed(const GameObject *line);
// Line objects below the lines area that look-ups may find (active, not being destroyed).
std::vector<GameObject *> liveLines(const GameObject *canvas);
// The first line in scene order whose record matches; through the index (only the lines with one of
// these base IDs are looked at) when there is one, else over every line.
GameObject *FirstLine(GameObject *canvas, LineIndex *index, const std::vector<QString> &baseIDs,
                      const std::function<bool(const MyLine &)> &match);

} // namespace LineHelper

} // namespace LineControler

} // namespace relmap
