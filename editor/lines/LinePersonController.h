#pragma once

#include <QString>

namespace relmap {

class GameObject;

namespace LineControler {

class LineContext;
class LineIndex;

// Family-tree lines: a spouse line between spouses and one line from the parents to each child.
namespace LinePersonController {

// Brings up to date every line that depends on one person node. With isChiled, also the tree lines
// of the persons that point at it and the relations that include it.
void RefreshLinesPerson(LineContext &ctx, GameObject *canvas, GameObject *basePerson, bool isChiled);
void drawLinePerson(LineContext &ctx, GameObject *canvas, GameObject *basePerson);
// The tree line (base, spouse, father, mother); the spouse line of A and B is one line whoever asks.
GameObject *findLine(GameObject *canvas, const QString &baseID, const QString &spouseID,
                     const QString &fatherID, const QString &motherID, LineIndex *index = nullptr);
GameObject *findOrMakeLine(LineContext &ctx, GameObject *canvas, const QString &baseID,
                           const QString &spouseID, const QString &fatherID, const QString &motherID);

} // namespace LinePersonController

} // namespace LineControler

} // namespace relmap
