/*
 * Fills a group record with the starting values of a newly created group.
 */
#include "model/Group.h"

#include "model/Identifier.h"
#include "model/ModelColors.h"

namespace relmap {

// Assigns every field, so it also resets a used record, which then gets a new ID. Returning the
// record lets the call be chained.
Group &Group::init()
{
    ID = NewIdentifier();
    Name.clear();
    personIDs.clear();
    Picture.reset();
    BackColor = ModelColors::GroupBack;
    ForeColor = Color::black();
    IsFrame = false;
    FrameColor = ModelColors::Frame;
    // The field hides the enumeration of the same name, hence the qualified relmap::ImageType.
    ImageType = relmap::ImageType::Rectangle;
    DisplayType = GroupDisplayType::ImageAndString;
    ObjectScale = 1.0f;
    LineWidth = 2;
    LineType = relmap::LineType::DashLine;
    LineColor = ModelColors::GroupLine;
    GroupBackColor = ModelColors::GroupArea;
    return *this;
}

} // namespace relmap
