/*
 * Translates a picture's ImageType into the kind and roundness of a NodeShape.
 */
#include "editor/ShapeForImageType.h"

#include "editor/NodeShape.h"

namespace relmap {

void ApplyShapeForImageType(NodeShape &shape, ImageType type, float roundness)
{
    using Kind = NodeShape::Kind;
    shape.SetRoundness(roundness);
    switch (type) {
    case ImageType::Square:
        shape.SetKind(Kind::Rectangle);
        // Overrides the roundness set above, so a square keeps sharp corners. This is its only
        // difference from the default case, which is also a rectangle but keeps the caller's
        // roundness.
        shape.SetRoundness(0);
        break;
    case ImageType::Circle:
        shape.SetKind(Kind::Ellipse);
        break;
    case ImageType::Triangle:
        shape.SetKind(Kind::Triangle);
        break;
    case ImageType::Diamond:
        shape.SetKind(Kind::Diamond);
        break;
    case ImageType::Pentagon:
        shape.SetKind(Kind::Pentagon);
        break;
    case ImageType::Hexagon:
        shape.SetKind(Kind::Hexagon);
        break;
    case ImageType::Star:
        shape.SetKind(Kind::Star);
        break;
    default:
        shape.SetKind(Kind::Rectangle);
        break;
    }
}

} // namespace relmap
