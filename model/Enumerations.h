#pragma once

#include <QString>

namespace relmap {

// Stored as 32-bit integers everywhere (also in text), so the values never change.

enum class DiagramMode : int { CorrelationDiagram = 0, FamilyTree = 1 };

enum class ImageType : int { Rectangle = 0, Square, Circle, Triangle, Diamond, Pentagon, Hexagon, Star };

enum class Category : int { Private = 0, General, MovieTV, Novel, ComicAnimation, Other };

enum class PersonDisplayType : int { StringHorizontal = 0, StringVertical, ImageOnly, NameAndImage };

enum class RelationDisplayType : int {
    StringHorizontal = 0,
    StringVertical,
    ImageOnly,
    ImageAndString,
    StringAndImage
};

enum class GroupDisplayType : int { StringHorizontal = 0, StringVertical, ImageOnly, ImageAndString };

enum class MyLineType : int { Person = 0, Relation, Group };

enum class ArrowType : int { Nothing = 0, StartArrow, EndArrow, BothArrow };

enum class LineType : int { Straight = 0, DashLine, DashLine2 };

// The enumeration's own name ("MovieTV"); a value outside the enumeration gives its number, as a
// .NET enum's ToString does.
QString CategoryName(Category category);

} // namespace relmap
