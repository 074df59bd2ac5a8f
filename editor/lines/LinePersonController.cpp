#include "editor/lines/LinePersonController.h"

#include "editor/lines/LineAssets.h"
#include "editor/lines/LineContext.h"
#include "editor/lines/LineGeometry.h"
#include "editor/lines/LineHelper.h"
#include "editor/lines/LineIndex.h"
#include "editor/lines/LineRelationController.h"
#include "editor/lines/MyLine.h"
#include "engine/GameObject.h"
#include "model/Config.h"
#include "model/Person.h"
#include "model/Relation.h"

#include <QSet>

namespace relmap::LineControler::LinePersonController {

namespace {

void drawTreeLine(LineContext &ctx, GameObject *canvas, GameObject *line, QPointF from, QPointF to,
                  std::optional<qreal> across = std::nullopt)
{
    const Config &config = ctx.config();
    const BoxGrid &boxes = ctx.avoidBoxes(canvas);
    MyLine *rec = LineHelper::record(line);
    // A line whose ends stayed and whose search strips no box moved into or out of comes out the same.
    const MyLine::DrawnFrom drawn{from, to, rec->arrowType, rec->lineColor, config.DisplayScale, across};
    const auto [startShown, endShown] = LineGeometry::isDsipArrow(rec->arrowType);
    const float probe = LineGeometry::kArrowProbeSide * config.DisplayScale;
    if (rec->drawnFrom != drawn ||
        boxes.MovedSince(rec->drawnAt, LineGeometry::CornerSearchStrip(from, to, startShown ? probe : 0,
                                                                       endShown ? probe : 0, across))) {
        LineHelper::DrawLineCorner(line, from, to, boxes, config.DisplayScale, across);
        rec->drawnFrom = drawn;
    }
    rec->drawnAt = boxes.stamp();
    rec->awaitsDraw = false;
}

GameObject *treeLine(LineContext &ctx, GameObject *canvas, const QString &base, const QString &spouse,
                     const QString &father, const QString &mother)
{
    GameObject *line = findOrMakeLine(ctx, canvas, base, spouse, father, mother);
    const Config &config = ctx.config();
    LineHelper::UpdateLineProperty(line, config.TreeLineColor,
                                   LineGeometry::BaseWidth(config.TreeLineWidth, config.DisplayScale));
    return line;
}

// The line of a couple, either spouse first, or of a child and its parents.
auto matches(const QString &baseID, const QString &spouseID, const QString &fatherID, const QString &motherID)
{
    return [&](const MyLine &r) {
        if (r.type != MyLineType::Person || r.fatherID != fatherID || r.motherID != motherID)
            return false;
        return (r.baseID == baseID && r.spouseID == spouseID) ||
               (r.baseID == spouseID && r.spouseID == baseID);
    };
}

} // namespace

GameObject *findLine(GameObject *canvas, const QString &baseID, const QString &spouseID,
                     const QString &fatherID, const QString &motherID, LineIndex *index)
{
    return LineHelper::FirstLine(canvas, index, {baseID, spouseID},
                                 matches(baseID, spouseID, fatherID, motherID));
}

GameObject *findOrMakeLine(LineContext &ctx, GameObject *canvas, const QString &baseID,
                           const QString &spouseID, const QString &fatherID, const QString &motherID)
{
    if (GameObject *line = findLine(canvas, baseID, spouseID, fatherID, motherID, ctx.lineIndex()))
        return line;
    GameObject *line = LineHelper::TakeOrMakeLine(canvas, ctx.lineIndex(), {baseID, spouseID},
                                                  matches(baseID, spouseID, fatherID, motherID),
                                                  ctx.config().TreeLineType, ctx.lineAssets());
    LineHelper::record(line)->UpdateLinePerson(baseID, spouseID, fatherID, motherID);
    if (LineIndex *index = ctx.lineIndex())
        index->Added(canvas, line);
    return line;
}

void drawLinePerson(LineContext &ctx, GameObject *canvas, GameObject *basePerson)
{
    const Person *p = basePerson ? ctx.personOf(basePerson) : nullptr;
    // A full redraw asks for a person once for itself and again for each of its kin; nothing moves
    // in between, so the first draw is the one every later one would repeat.
    if (!p || !ctx.FirstDrawInRedraw(basePerson))
        return;
    auto pointOf = [&ctx, canvas](const GameObject *o) { return ctx.PersonPoint(o, canvas); };
    const QPointF at = pointOf(basePerson);
    if (!p->SpouseID.isEmpty()) {
        GameObject *line = treeLine(ctx, canvas, p->ID, p->SpouseID, {}, {});
        // Either spouse may draw the line last: it runs the same way whoever does.
        if (GameObject *spouse = ctx.personNodeByID(p->SpouseID))
            p->ID < p->SpouseID ? drawTreeLine(ctx, canvas, line, at, pointOf(spouse))
                                : drawTreeLine(ctx, canvas, line, pointOf(spouse), at);
    }
    GameObject *father = p->FatherID.isEmpty() ? nullptr : ctx.personNodeByID(p->FatherID);
    GameObject *mother = p->MotherID.isEmpty() ? nullptr : ctx.personNodeByID(p->MotherID);
    auto childLine = [&](const QString &fatherID, const QString &motherID, QPointF from) {
        GameObject *line = treeLine(ctx, canvas, p->ID, {}, fatherID, motherID);
        drawTreeLine(ctx, canvas, line, from, at, ctx.SiblingLineHeight(canvas, fatherID, motherID, from, at));
    };
    if (father && mother)
        childLine(p->FatherID, p->MotherID, (pointOf(father) + pointOf(mother)) / 2);
    else if (father)
        childLine(p->FatherID, {}, pointOf(father));
    else if (mother)
        childLine({}, p->MotherID, pointOf(mother));
}

void RefreshLinesPerson(LineContext &ctx, GameObject *canvas, GameObject *basePerson, bool isChiled)
{
    const Person *p = basePerson ? ctx.personOf(basePerson) : nullptr;
    if (!p)
        return;
    // Copies: drawing may replace the nodes' records' lists.
    const QString id = p->ID;
    const QString kin[] = {p->SpouseID, p->FatherID, p->MotherID};
    drawLinePerson(ctx, canvas, basePerson);
    for (const QString &other : kin)
        if (!other.isEmpty())
            drawLinePerson(ctx, canvas, ctx.personNodeByID(other));
    if (!isChiled)
        return;
    // The redraws below may add lines: walk a copy of what points at this person now.
    std::vector<GameObject *> pointing;
    if (LineIndex *index = ctx.lineIndex()) {
        for (const LineIndex::Entry &e : index->pointingAt(canvas, id))
            pointing.push_back(e.second);
    } else {
        pointing = LineHelper::liveLines(canvas);
    }
    for (GameObject *line : pointing) {
        const MyLine *r = LineHelper::record(line);
        if (!r || id.isEmpty() || line->isDestroyed() || !line->activeSelf() ||
            (ctx.lineIndex() && !ctx.lineIndex()->Sees(*r)))
            continue;
        if (r->spouseID == id || r->fatherID == id || r->motherID == id)
            ctx.RefreshLines(ctx.personNodeByID(r->baseID), false);
    }
    // A relation is asked for once per end naming this person; nothing moves in between, so once is
    // enough (a person named many times in one relation would draw all its lines that many times).
    QSet<const GameObject *> drawn;
    for (GameObject *relation : ctx.relationsWith(id))
        if (!drawn.contains(relation)) {
            drawn.insert(relation);
            LineRelationController::drawLineRelation(ctx, canvas, relation);
        }
}

} // namespace relmap::LineControler::LinePersonController
