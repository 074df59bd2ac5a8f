/*
 * Gives a person record its creation defaults, lets a numbered template override part of the look,
 * and chooses between the person's own picture and a fallback.
 */
#include "model/Person.h"

#include "model/Identifier.h"
#include "model/ModelColors.h"

namespace relmap {

Person &Person::init(int defaultTemplate)
{
    ID = NewIdentifier();
    Name.clear();
    Nickname.clear();
    Memo.clear();
    Picture.reset();
    BackColor = Color::white();
    ForeColor = Color::black();
    IsFrame = true;
    FrameColor = ModelColors::Frame;
    ImageType = relmap::ImageType::Circle;
    SpouseID.clear();
    FatherID.clear();
    MotherID.clear();
    DisplayType = PersonDisplayType::NameAndImage;
    ObjectScale = 1.0f;
    // Has to come after the defaults, since a template overwrites BackColor and ImageType: 3 turns
    // the white circle into a clear rectangle, while 0 matches no case and keeps it.
    ApplyDefaultTemplate(defaultTemplate);
    return *this;
}

void Person::ApplyDefaultTemplate(int defaultTemplate)
{
    switch (defaultTemplate) {
    case 1:
        BackColor = Color::white();
        ImageType = relmap::ImageType::Rectangle;
        break;
    case 2:
        BackColor = Color::clear();
        ImageType = relmap::ImageType::Circle;
        break;
    case 3:
        BackColor = Color::clear();
        ImageType = relmap::ImageType::Rectangle;
        break;
    default:
        break;
    }
}

TexturePtr Person::ApplyPicture(const TexturePtr &defaultPicture) const
{
    return Picture ? Picture : defaultPicture;
}

} // namespace relmap
