/*
 * Resets a relation record to its creation defaults under a new identifier and returns the same
 * object for chaining.
 */
#include "model/Relation.h"

#include "model/Identifier.h"
#include "model/ModelColors.h"

namespace relmap {

Relation &Relation::init()
{
    ID = NewIdentifier();
    Name.clear();
    IsEachArrow = false;
    Persons.clear();
    Picture.reset();
    BackColor = ModelColors::RelationBack;
    ForeColor = Color::black();
    IsFrame = false;
    FrameColor = ModelColors::Frame;
    ImageType = relmap::ImageType::Rectangle;
    DisplayType = RelationDisplayType::ImageAndString;
    ObjectScale = 1.0f;
    // With IsEachArrow false this one type holds for every end added later.
    ArrowType = relmap::ArrowType::Nothing;
    LineWidth = 2;
    LineType = relmap::LineType::DashLine2;
    LineColor = ModelColors::RelationLine;
    return *this;
}

} // namespace relmap
