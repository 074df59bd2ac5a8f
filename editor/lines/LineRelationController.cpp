#include "editor/lines/LineRelationController.h"

#include "editor/lines/LineContext.h"
#include "editor/lines/LineGeometry.h"
#include "editor/lines/LineHelper.h"
#include "editor/lines/LineIndex.h"
#include "editor/lines/MyLine.h"
#include "engine/GameObject.h"
#include "model/Config.h"
#include "model/Relation.h"

#include <QHash>

namespace relmap::LineControler::LineRelationController {

namespace {

auto matches(const QString &relationID, const QString &personID)
{
    return [&](const MyLine &r) {
        return r.type == MyLineType::Relation && r.baseID == relationID && r.personID == personID;
    };
}

} // namespace

GameObject *findLine(GameObject *canvas, const QString &relationID, const QString &personID, LineIndex *index)
{
    return LineHelper::FirstLine(canvas, index, {LineIndex::EndKey(relationID, personID)},
                                 matches(relationID, personID));
}

GameObject *findOrMakeLine(LineContext &ctx, GameObject *canvas, const Relation &r, const QString &personID,
                           ArrowType arrowType)
{
    GameObject *line = findLine(canvas, r.ID, personID, ctx.lineIndex());
    const bool made = !line;
    if (made)
        line = LineHelper::TakeOrMakeLine(canvas, ctx.lineIndex(), {LineIndex::EndKey(r.ID, personID)},
                                          matches(r.ID, personID), r.LineType, ctx.lineAssets());
    LineHelper::record(line)->UpdateLineRelation(r.ID, personID, r, arrowType);
    if (LineIndex *index = ctx.lineIndex(); index && made)
        index->Added(canvas, line);
    return line;
}

void drawLineRelation(LineContext &ctx, GameObject *canvas, GameObject *baseRelation)
{
    const Relation *r = baseRelation ? ctx.relationOf(baseRelation) : nullptr;
    if (!r || r->Persons.isEmpty() || !ctx.FirstDrawInRedraw(baseRelation))
        return;
    const Config &config = ctx.config();
    const QPointF at = LineContext::CanvasPoint(baseRelation, canvas);
    // A person named more than once has one line, and the last end naming it decides how it looks:
    // the line is made at the first (so lines keep their order) and drawn at the last only.
    QHash<QString, qsizetype> last;
    if (r->Persons.size() > 2)
        for (qsizetype i = 0; i < r->Persons.size(); ++i)
            last.insert(r->Persons[i].PersonID, i);
    for (qsizetype i = 0; i < r->Persons.size(); ++i) {
        const RelationPerson &end = r->Persons[i];
        // An end naming a person without a node is left out; the others still draw.
        GameObject *person = ctx.personNodeByID(end.PersonID);
        if (!person)
            continue;
        const ArrowType arrow = r->IsEachArrow ? end.ArrowType : r->ArrowType;
        GameObject *line = findOrMakeLine(ctx, canvas, *r, end.PersonID, arrow);
        if (!last.isEmpty() && last.value(end.PersonID) != i)
            continue;
        LineHelper::UpdateLineProperty(line, r->LineColor,
                                       LineGeometry::BaseWidth(r->LineWidth, config.DisplayScale));
        const QPointF to = ctx.PersonPoint(person, canvas);
        const BoxGrid &boxes = ctx.avoidBoxes(canvas);
        MyLine *rec = LineHelper::record(line);
        const MyLine::DrawnFrom from{at, to, rec->arrowType, rec->lineColor, config.DisplayScale, {}};
        // A drag redraws every line of the dragged person's relations: those whose ends and search
        // strip it left alone stay as they are.
        const auto [startShown, endShown] = LineGeometry::isDsipArrow(rec->arrowType);
        const float probe = startShown || endShown ? LineGeometry::kArrowProbeSide * config.DisplayScale : 0;
        if (rec->drawnFrom != from || boxes.MovedSince(rec->drawnAt, LineGeometry::SearchStrip(at, to, probe))) {
            LineHelper::DrawLineStraight(line, at, to, boxes, config.DisplayScale);
            rec->drawnFrom = from;
        }
        rec->drawnAt = boxes.stamp();
        rec->awaitsDraw = false;
    }
}

void RefreshLinesRelation(LineContext &ctx, GameObject *canvas, GameObject *baseRelation)
{
    drawLineRelation(ctx, canvas, baseRelation);
}

} // namespace relmap::LineControler::LineRelationController
