#pragma once

#include "model/Enumerations.h"

namespace relmap {

class NodeShape;

// The picture outline of an ImageType: a rectangle with the roundness first, then the form.
void ApplyShapeForImageType(NodeShape &shape, ImageType type, float roundness);

} // namespace relmap
