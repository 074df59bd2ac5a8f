/*
 * Draws a group as a closed rectangle round its members' boxes with a half-transparent fill, and
 * moves the group's node to the upper left corner. A draw gathers the rects of the members that
 * have nodes, pads them with LineGeometry's margins, gets the line whose record holds the same
 * group ID and members, and passes stroke, points and fill to LineHelper. The record is written
 * before the line is filed in the index, because the index reads its keys from the record.
 */
#include "editor/lines/LineGroupController.h"

#include "editor/lines/LineContext.h"
#include "editor/lines/LineGeometry.h"
#include "editor/lines/LineHelper.h"
#include "editor/lines/LineIndex.h"
#include "editor/lines/MyLine.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "model/Config.h"
#include "model/Group.h"

namespace relmap::LineControler::LineGroupController {

namespace {

// The predicate holds references, not copies: both arguments must outlive it.
auto matches(const QString &groupID, const QStringList &members)
{
    return [&](const MyLine &r) {
        return r.type == MyLineType::Group && r.baseID == groupID && r.SequenceEqualPersons(members);
    };
}

} // namespace

GameObject *findLine(GameObject *canvas, const QString &groupID, const QStringList &members, LineIndex *index)
{
    return LineHelper::FirstLine(canvas, index, {groupID}, matches(groupID, members));
}

GameObject *findOrMakeLine(LineContext &ctx, GameObject *canvas, const Group &g)
{
    GameObject *line = findLine(canvas, g.ID, g.personIDs, ctx.lineIndex());
    const bool made = !line;
    if (made)
        line = LineHelper::TakeOrMakeLine(canvas, ctx.lineIndex(), {g.ID}, matches(g.ID, g.personIDs),
                                          g.LineType, ctx.lineAssets());
    LineHelper::record(line)->UpdateLineGroup(g.ID, g.personIDs, g);
    // A found line is listed already; only a new or taken-back one has to be filed, or claimed for
    // the running redraw.
    if (LineIndex *index = ctx.lineIndex(); index && made)
        index->Added(canvas, line);
    return line;
}

void drawLineGroup(LineContext &ctx, GameObject *canvas, GameObject *baseGroup)
{
    const Group *g = baseGroup ? ctx.groupOf(baseGroup) : nullptr;
    if (!g || g->personIDs.isEmpty() || !ctx.FirstDrawInRedraw(baseGroup))
        return;
    std::vector<QRectF> members;
    for (const QString &id : g->personIDs)
        // A member without a node is left out of the frame.
        if (GameObject *person = ctx.personNodeByID(id))
            if (GameObject *part = ctx.personMainPart(person))
                members.push_back(LineContext::CanvasRect(part, canvas));
    if (members.empty())
        return;
    const Config &config = ctx.config();
    const auto [lead, trail] =
        LineGeometry::GroupMargins(config.DisplayScale, g->DisplayType == GroupDisplayType::ImageOnly);
    const QRectF frame = LineGeometry::GroupFrame(members, lead, trail);
    GameObject *line = findOrMakeLine(ctx, canvas, *g);
    LineHelper::UpdateLineProperty(line, g->LineColor,
                                   LineGeometry::BaseWidth(g->LineWidth, config.DisplayScale));
    LineHelper::DrawLineSquare(line, frame);
    // The fill stays on the canvas: over the backdrop beyond its edge it would turn a muddy grey.
    const Camera &camera = Camera::main();
    const double perUnit = camera.pixelsPerUnit() > 0 ? camera.pixelsPerUnit() : 1;
    const QSizeF sheet = config.LocalCanvasSize(camera.screenSize().height()) / perUnit * config.DisplayScale;
    // The sheet is centred on the origin: at 20 wide it spans x -10 to 10, so a frame from 8 to 14
    // is filled from 8 to 10 only.
    const QRectF onCanvas = frame & QRectF(QPointF(-sheet.width() / 2, -sheet.height() / 2), sheet);
    // A frame wholly off the sheet leaves an invalid intersection; the fill then gets zero size.
    LineHelper::SetFrameFill(line, onCanvas.isValid() ? onCanvas : QRectF(frame.center(), QSizeF()), g->GroupBackColor,
                             ctx.lineAssets());
    // With y up, bottom() is the highest y, hence the upper edge.
    const QPointF upperLeft(frame.left(), frame.bottom());
    LineContext::PlaceAt(baseGroup, upperLeft, canvas);
    ctx.GroupPlaced(baseGroup);
}

void RefreshLinesGroup(LineContext &ctx, GameObject *canvas, GameObject *baseGroup)
{
    drawLineGroup(ctx, canvas, baseGroup);
}

} // namespace relmap::LineControler::LineGroupController
