#pragma once

#include "model/DiagramPicture.h"
#include "model/MyDiagram.h"

#include <QImage>
#include <QSize>

namespace relmap {

// A small picture of a diagram drawn from its records alone, for the list thumbnail of a diagram the
// editor has not drawn yet (an import): the canvas colour, the family and relation lines, and a box
// per person and relation in its own colours, fitted to what there is. Null for a diagram with no
// persons or relations.
QImage SketchDiagram(const MyDiagram &diagram, QSize size);
// The sketch as the list's picture, of the editor's thumbnail size; none for a null sketch. Runs
// on any thread.
DiagramPicture SketchPicture(const MyDiagram &diagram);

} // namespace relmap
