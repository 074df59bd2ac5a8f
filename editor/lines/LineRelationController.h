#pragma once

#include "model/Enumerations.h"

#include <QString>

namespace relmap {

class GameObject;
struct Relation;

namespace LineControler {

class LineContext;

// The straight lines from a relation's node to each of its persons.
namespace LineRelationController {

void RefreshLinesRelation(LineContext &ctx, GameObject *canvas, GameObject *baseRelation);
void drawLineRelation(LineContext &ctx, GameObject *canvas, GameObject *baseRelation);
GameObject *findLine(GameObject *canvas, const QString &relationID, const QString &personID);
// Found or made, its record written with the relation's look and this end's arrow type.
GameObject *findOrMakeLine(LineContext &ctx, GameObject *canvas, const Relation &r, const QString &personID,
                           ArrowType arrowType);

} // namespace LineRelationController

} // namespace LineControler

} // namespace relmap
