/*
 * Builds the scene objects of connection lines and sets their stroke, points, arrow heads and
 * group fill. A line carries a MyLine record: look-ups match on it and the draws take arrow type
 * and head colour from it, so it has to be filled before drawing. A draw cancels the area's zoom
 * on the line, places or hides the heads and sets the points. During a full redraw a spare line
 * may be taken back instead of a new one being made; it stays marked as awaiting its draw until
 * setPoints clears the mark or SettleTaken blanks the line.
 */
#include "editor/lines/LineHelper.h"

#include "editor/lines/LineAssets.h"
#include "editor/lines/LineGeometry.h"
#include "editor/lines/LineIndex.h"
#include "editor/lines/MyLine.h"
#include "engine/GameObject.h"
#include "engine/ImageRenderer.h"
#include "engine/LineRenderer.h"
#include "engine/NodeItem.h"

#include <optional>

namespace relmap::LineControler::LineHelper {

namespace {

const QString kStartArrow = QStringLiteral("StartArrow");
const QString kEndArrow = QStringLiteral("EndArrow");

// The heads are a line's first two children (setArrowSprite): Find would split a path and walk names.
GameObject *arrowOf(const GameObject *line, int which)
{
    const QString &name = which == 0 ? kStartArrow : kEndArrow;
    if (GameObject *c = line->child(which); c && !c->isDestroyed() && c->name() == name)
        return c;
    // Slower way, for a child list whose first two places no longer hold the heads.
    return line->Find(name);
}

GameObject *makeLine(GameObject *tf, const QString &name, const LineMaterial &material, bool tiled,
                     const LineAssets &assets)
{
    GameObject *line = GameObject::CreateCulling(name, tf);
    line->SetTag(kLineTag);
    // First, so the scans over all lines reach the record at once.
    line->AddComponent<MyLine>();
    auto *r = line->AddComponent<LineRenderer>();
    r->SetSortingOrder(0);
    r->SetNumCornerVertices(5);
    r->SetMaterial(material);
    if (tiled)
        r->SetTextureMode(LineRenderer::TextureMode::Tile);
    setArrowSprite(line, assets);
    return line;
}

// Undoes the lines area's zoom, so the line's points are canvas points: world units measured from
// the lines area's origin. The line then moves with the area, and a pan needs no redraw.
void placeOnCanvas(GameObject *line)
{
    GameObject *area = line->parent();
    if (!area)
        return;
    const QTransform toWorld = area->localToWorld();
    // A zero scale has no inverse; the line keeps the transform it had.
    if (toWorld.m11() == 0 || toWorld.m22() == 0)
        return;
    // At zoom 2 the line gets scale 0.5, so the product is 1 and a point at (3, 4) lies 3 and 4
    // world units from the area's origin.
    const QPointF scale(1 / toWorld.m11(), 1 / toWorld.m22());
    line->SetLocalPosition({});
    line->SetLocalScale(scale);
}

// Both ends are walked from the node centres towards each other, an arrow's probe box around each
// step: nothing outside this rectangle decides where the line ends.
void noteReach(MyLine *rec, QPointF start, QPointF end, float displayScale)
{
    if (!rec)
        return;
    // The margin is a whole probe side although a centred probe reaches only half of it: at zoom
    // 0.5 that is 17 against 8.5. The minimum of 1 keeps some margin at very small zooms.
    const qreal margin = std::max<qreal>(LineGeometry::kArrowProbeSide * displayScale, 1);
    rec->reach = QRectF(start, end).normalized().adjusted(-margin, -margin, margin, margin);
}

void setPoints(GameObject *line, const QPolygonF &points)
{
    // Clearing the mark tells SettleTaken and the index that this line was drawn, even when the
    // points turn out equal and nothing is set.
    if (MyLine *rec = record(line))
        rec->awaitsDraw = false;
    placeOnCanvas(line);
    if (LineRenderer *r = renderer(line); r && r->positions() != points)
        r->SetPositions(points);
}

void tintArrows(GameObject *line)
{
    const MyLine *rec = record(line);
    for (int which : {0, 1})
        if (GameObject *arrow = arrowOf(line, which))
            if (auto *image = arrow->GetComponentInChildren<ImageRenderer>(true);
                image && rec && image->color() != rec->lineColor)
                image->SetColor(rec->lineColor);
}

} // namespace

MyLine *record(const GameObject *line)
{
    return line ? line->GetComponent<MyLine>() : nullptr;
}
LineRenderer *renderer(const GameObject *line)
{
    return line ? line->GetComponent<LineRenderer>() : nullptr;
}
// The look is read from the object's name, so renaming a dashed line would make UpdateLineProperty
// stroke it as a solid one.
bool isDashed(const GameObject *line)
{
    return line && line->name() == kDashName;
}

std::vector<GameObject *> liveLines(const GameObject *canvas)
{
    std::vector<GameObject *> out;
    if (!canvas)
        return out;
    for (GameObject *o : canvas->children())
        if (!o->isDestroyed() && o->activeSelf() && o->CompareTag(kLineTag))
            out.push_back(o);
    return out;
}

GameObject *FirstLine(GameObject *canvas, LineIndex *index, const std::vector<QString> &baseIDs,
                      const std::function<bool(const MyLine &)> &match)
{
    if (!index) {
        for (GameObject *line : liveLines(canvas))
            if (const MyLine *r = record(line); r && match(*r))
                return line;
        return nullptr;
    }
    // Values, not pointers into the index: a look-up may take the index anew.
    std::optional<LineIndex::Entry> best;
    // Each bucket is sorted by serial, so a bucket can be left at its first match or once its
    // serials pass the best so far. With 7 as best and a second bucket of 3 and 9, 3 is still
    // tested, and 9 ends the scan if 3 does not match.
    for (const QString &id : baseIDs)
        for (const LineIndex::Entry &e : index->withBase(canvas, id)) {
            if (best && best->first < e.first)
                break;
            GameObject *line = e.second;
            if (line->isDestroyed() || !line->activeSelf())
                continue;
            // While a full redraw runs, Sees hides lines it has not claimed yet; those are the
            // spares that TakeOrMakeLine may take.
            if (const MyLine *r = record(line); r && index->Sees(*r) && match(*r)) {
                best = e;
                break;
            }
        }
    return best ? best->second : nullptr;
}

GameObject *TakeOrMakeLine(GameObject *tf, LineIndex *index, const std::vector<QString> &baseIDs,
                           const std::function<bool(const MyLine &)> &match, LineType lt,
                           const LineAssets &assets)
{
    // There is a spare only while a redraw runs, and only one of the same look will do: name and
    // material are set when a line is made and the draws do not switch them. A spare comes back
    // with its old record, which the caller must rewrite before calling Added.
    GameObject *line = index ? index->TakeSpare(baseIDs, match, lt) : nullptr;
    if (!line)
        return MakeAndAdjustLineObject(tf, lt, assets);
    // Drawn again as a new line would be, unless what it was drawn from shows nothing changed; what it
    // shows stays until then, so a line drawn where it was costs no repaint.
    record(line)->awaitsDraw = true;
    return line;
}

void SettleTaken(GameObject *line)
{
    MyLine *rec = record(line);
    if (!rec || !rec->awaitsDraw)
        return;
    // Reach and drawnFrom go together with the points, otherwise the record would describe a
    // drawing the line no longer shows.
    rec->awaitsDraw = false;
    rec->reach = {};
    rec->drawnFrom.reset();
    for (int which : {0, 1})
        if (GameObject *arrow = arrowOf(line, which); arrow && arrow->activeSelf())
            arrow->SetActive(false);
    if (LineRenderer *r = renderer(line); r && r->positionCount() > 0)
        r->SetPositions({});
}

GameObject *MakeAndAdjustLineObject(GameObject *tf, LineType lt, const LineAssets &assets)
{
    switch (lt) {
    case LineType::DashLine:
        return MakeLineDashObject(tf, 1, assets);
    case LineType::DashLine2:
        return MakeLineDashObject(tf, 2, assets);
    case LineType::Straight:
        break;
    }
    return MakeLineObject(tf, assets);
}

GameObject *MakeLineObject(GameObject *tf, const LineAssets &assets)
{
    GameObject *line = makeLine(tf, kSolidName, assets.lineDefault, false, assets);
    record(line)->look = LineType::Straight;
    return line;
}

GameObject *MakeLineDashObject(GameObject *tf, int pattern, const LineAssets &assets)
{
    // A copy, so the name set below does not reach the shared assets. A pattern other than 2 gives
    // the first dash look.
    LineMaterial material = pattern == 2 ? assets.lineDash2 : assets.lineDash1;
    material.name = kDashMaterialName;
    GameObject *line = makeLine(tf, kDashName, material, true, assets);
    record(line)->look = pattern == 2 ? LineType::DashLine2 : LineType::DashLine;
    return line;
}

void setArrowSprite(GameObject *parent, const LineAssets &assets)
{
    // The order matters: arrowOf expects the start head at child 0 and the end head at child 1.
    // Both stay hidden until a draw shows them.
    for (const QString &name : {kStartArrow, kEndArrow}) {
        GameObject *arrow =
            assets.arrowTemplate ? assets.arrowTemplate(parent) : GameObject::Create(name, parent);
        arrow->SetName(name);
        arrow->SetLocalPosition({0, 0});
        arrow->SetActive(false);
    }
}

void UpdateLineProperty(GameObject *line, Color color, float width)
{
    LineRenderer *r = renderer(line);
    if (!r)
        return;
    // The width passed in is the one before widening; StrokeFor turns it into the drawn width,
    // which is what the renderer's values are compared with.
    const LineGeometry::Stroke stroke = LineGeometry::StrokeFor(isDashed(line), width);
    if (stroke.dashed && r->material().mainTextureScale != QPointF(stroke.textureScaleX, 1))
        r->SetMainTextureScale({stroke.textureScaleX, 1});
    if (r->startWidth() != stroke.width || r->endWidth() != stroke.width)
        r->SetWidth(stroke.width);
    if (r->startColor() != color || r->endColor() != color)
        r->SetColors(color, color);
}

QPointF adjustArrowPoint(GameObject *arrow, QPointF start, QPointF end, bool isDisp, const BoxGrid &avoid,
                         float displayScale)
{
    // An end without a head is walked out as a mere point. From (0, 0) to (100, 0) the steps are
    // 0.5 long: if a tall box covers the start and ends at x 20, the bare end stops at 20.5, while
    // at zoom 1 the 34 wide probe needs 37.5.
    const float side = isDisp ? LineGeometry::kArrowProbeSide * displayScale : 0;
    const QPointF at = LineGeometry::getNotOrverlapPositon(start, end, side, side, avoid);
    if (arrow) {
        // The line's own scale cancels the area's zoom, so the zoom has to be put into the head's
        // scale here, or heads would not grow and shrink with the nodes.
        const float scale = LineGeometry::kArrowScale * displayScale;
        if (isDisp) {
            arrow->SetLocalScale({scale, scale});
            arrow->SetLocalRotation(LineGeometry::getDegree(start, end));
            arrow->SetLocalPosition(at);
        }
        if (arrow->activeSelf() != isDisp)
            arrow->SetActive(isDisp);
    }
    return at;
}

void DrawLineStraight(GameObject *line, QPointF start, QPointF end, const BoxGrid &avoid, float displayScale)
{
    MyLine *rec = record(line);
    noteReach(rec, start, end, displayScale);
    const auto [startShown, endShown] = LineGeometry::isDsipArrow(rec ? rec->arrowType : ArrowType::Nothing);
    // Before the heads, whose local positions are canvas points only once the zoom is undone.
    placeOnCanvas(line);
    const QPointF s = adjustArrowPoint(arrowOf(line, 0), start, end, startShown, avoid, displayScale);
    // Walks towards the start already found, not the node centre, so the two ends cannot cross.
    // With the end at 100 and s at 20, the last candidate is 20.4.
    const QPointF e = adjustArrowPoint(arrowOf(line, 1), end, s, endShown, avoid, displayScale);
    tintArrows(line);
    setPoints(line, QPolygonF({s, e}));
}

void DrawLineCorner(GameObject *line, QPointF start, QPointF end, const BoxGrid &avoid, float displayScale,
                    std::optional<qreal> across)
{
    MyLine *rec = record(line);
    noteReach(rec, start, end, displayScale);
    const auto [startShown, endShown] = LineGeometry::isDsipArrow(rec ? rec->arrowType : ArrowType::Nothing);
    const float ds = displayScale;
    const QPolygonF path =
        LineGeometry::CornerPath(start, end, startShown ? LineGeometry::kArrowProbeSide * ds : 0,
                                 endShown ? LineGeometry::kArrowProbeSide * ds : 0, avoid, across);
    placeOnCanvas(line);
    // CornerPath has walked the ends out already. With no boxes to avoid, the first candidate is
    // free, so each head stays on its path end and is only turned along its own leg: point 0
    // towards 1, point 3 towards 2.
    adjustArrowPoint(arrowOf(line, 0), path[0], path[1], startShown, {}, ds);
    adjustArrowPoint(arrowOf(line, 1), path[3], path[2], endShown, {}, ds);
    tintArrows(line);
    setPoints(line, path);
}

void DrawLineSquare(GameObject *line, const QRectF &frame)
{
    // setPoints leaves heads alone, so any still showing must be hidden here.
    for (int which : {0, 1})
        if (GameObject *arrow = arrowOf(line, which); arrow && arrow->activeSelf())
            arrow->SetActive(false);
    setPoints(line, LineGeometry::SquarePath(frame));
}

void SetFrameFill(GameObject *line, const QRectF &frame, Color groupBackColor, const LineAssets &assets)
{
    auto *fill = line->GetComponent<ImageRenderer>();
    // Made at the first fill; later draws find it on the line and only adjust rect and colour.
    if (!fill) {
        fill = line->AddComponent<ImageRenderer>(assets.objectFrame);
        // Below the frame's own stroke.
        fill->SetSortingOrder(-1);
        // A frame wider than the screen follows a dragged member every frame: only the strips its
        // edges sweep are painted again, not everything inside it.
        fill->SetEdgeRepaints(true);
        if (auto *outline = line->GetComponent<LineRenderer>())
            outline->SetEdgeRepaints(true);
        line->nodeItem()->SetQuietBounds(true);
    }
    // The line object sits at the canvas origin: the fill is its rect, placed by the pivot.
    const QSizeF size = frame.size();
    // The pivot is the origin's place within the frame, as a fraction from its left and lowest
    // edges. Left -30 and width 120 give 0.25, so the rect runs from -30 to 90. It may lie outside
    // 0 to 1 when the frame does not contain the origin. An axis of zero size takes 0.5 instead of
    // dividing by zero.
    const QPointF pivot(size.width() != 0 ? -frame.left() / size.width() : 0.5,
                        size.height() != 0 ? -frame.top() / size.height() : 0.5);
    if (line->size() != size || line->pivot() != pivot)
        line->SetRect(size, pivot);
    Color c = groupBackColor;
    // Halved from the group's own colour at every call, so repeated draws do not fade it further:
    // alpha 0.8 stays at 0.4.
    c.a *= 0.5f;
    if (fill->color() != c)
        fill->SetColor(c);
}

} // namespace relmap::LineControler::LineHelper
