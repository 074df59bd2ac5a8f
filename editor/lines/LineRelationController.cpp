#include "editor/lines/LineRelationController.h"

#include "editor/lines/LineContext.h"
#include "editor/lines/LineGeometry.h"
#include "editor/lines/LineHelper.h"
#include "editor/lines/LineIndex.h"
#include "editor/lines/MyLine.h"
#include "engine/GameObject.h"
#include "model/Config.h"
#include "model/Relation.h"

namespace relmap::LineControler::LineRelationController {

GameObject *findLine(GameObject *canvas, const QString &relationID, const QString &personID, LineIndex *index)
{
    return LineHelper::FirstLine(canvas, index, {relationID}, [&](const MyLine &r) {
        return r.type == MyLineType::Relation && r.baseID == relationID && r.personID == personID;
    });
}

GameObject *findOrMakeLine(LineContext &ctx, GameObject *canvas, const Relation &r, const QString &personID,
                           ArrowType arrowType)
{
    GameObject *line = findLine(canvas, r.ID, personID, ctx.lineIndex());
    const bool made = !line;
    if (made)
        line = LineHelper::MakeAndAdjustLineObject(canvas, r.LineType, ctx.lineAssets());
    LineHelper::record(line)->UpdateLineRelation(r.ID, personID, r, arrowType);
    if (LineIndex *index = ctx.lineIndex(); index && made)
        index->Added(canvas, line);
    return line;
}

void drawLineRelation(LineContext &ctx, GameObject *canvas, GameObject *baseRelation)
{
    const Relation *r = baseRelation ? ctx.relationOf(baseRelation) : nullptr;
    if (!r || r->Persons.isEmpty())
        return;
    const Config &config = ctx.config();
    const QPointF at = LineContext::CanvasPoint(baseRelation, canvas);
    for (const RelationPerson &end : r->Persons) {
        // An end naming a person without a node is left out; the others still draw.
        GameObject *person = ctx.personNodeByID(end.PersonID);
        if (!person)
            continue;
        const ArrowType arrow = r->IsEachArrow ? end.ArrowType : r->ArrowType;
        GameObject *line = findOrMakeLine(ctx, canvas, *r, end.PersonID, arrow);
        LineHelper::UpdateLineProperty(line, r->LineColor,
                                       LineGeometry::BaseWidth(r->LineWidth, config.DisplayScale));
        LineHelper::DrawLineStraight(line, at, LineContext::CanvasPoint(person, canvas),
                                     ctx.avoidBoxes(canvas), config.DisplayScale);
    }
}

void RefreshLinesRelation(LineContext &ctx, GameObject *canvas, GameObject *baseRelation)
{
    drawLineRelation(ctx, canvas, baseRelation);
}

} // namespace relmap::LineControler::LineRelationController
