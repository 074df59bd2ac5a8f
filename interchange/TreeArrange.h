#pragma once

#include "interchange/FamilyTreeLayout.h"
#include "interchange/ForceLayout.h"
#include "model/Config.h"
#include "model/MyDiagram.h"
#include "model/Person.h"

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace relmap {

// What the family-tree layout needs from diagram records, for the import and for the editor.

// The size a person node is drawn at in world units: its layout's template size times ObjectScale.
QSizeF PersonNodeSize(PersonDisplayType type, float objectScale);
inline QSizeF PersonNodeSize(const Person &person) { return PersonNodeSize(person.DisplayType, person.ObjectScale); }

// The layout's nodes for the persons of a diagram text, in the same order; links by identifier.
std::vector<TreeLayoutNode> TreeLayoutNodes(const QList<MyPerson> &persons);

// Lays out the persons of a diagram text (each relation then stands between its first two persons)
// and grows the canvas to hold everything. The records keep every field but their positions.
// Returns the rect the nodes now cover.
QRectF ArrangeFamilyTree(MyDiagram &diagram);

// Spreads the persons and relations of a correlation diagram (LayOutCorrelation): related persons
// near their relation, nothing overlapping; grows the canvas like ArrangeFamilyTree.
QRectF ArrangeCorrelationDiagram(MyDiagram &diagram);

// Where a relation between two persons stands: halfway between them, and for two persons side by
// side on one row, in the gap below that row rather than over their nodes.
QPointF RelationPlace(QPointF a, QSizeF sizeA, QPointF b, QSizeF sizeB);
inline constexpr QSizeF kRelationNodeSize{200, 100};

// Grows the canvas of a diagram text so that it holds every person and relation where it stands, as
// an import does for a text whose nodes lie beyond its canvas. Returns whether it grew.
bool GrowCanvasToHoldNodes(MyDiagram &diagram);

// Makes the canvas (centred on the origin, 40 world units a canvas unit) at least large enough to
// hold bounds with a margin; it never shrinks. Imports are not held to the settings dialog's range.
void GrowCanvas(Config &config, const QRectF &bounds);
// The canvas of that size, in world units about the origin.
QRectF CanvasRect(float width, float height);
void GrowCanvas(MyConfig &config, const QRectF &bounds);

} // namespace relmap
