#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"
#include "model/Enumerations.h"

#include <QString>

namespace relmap {

// One person node. A plain-constructed record is all zero (no identifier, clear colours, scale 0):
// it is then either read from a diagram text or given its defaults by init().
struct Person
{
    QString ID;
    QString Name;
    QString Nickname;
    QString Memo;
    TexturePtr Picture;
    Color BackColor;
    Color ForeColor;
    bool IsFrame = false;
    Color FrameColor;
    relmap::ImageType ImageType = relmap::ImageType::Rectangle;
    QString SpouseID;
    QString FatherID;
    QString MotherID;
    PersonDisplayType DisplayType = PersonDisplayType::StringHorizontal;
    float ObjectScale = 0.0f;

    // The defaults of a person the user creates, with a new identifier, then the look of the open
    // diagram's template (its Config::DefaultTemplate).
    Person &init(int defaultTemplate);
    void ApplyDefaultTemplate(int defaultTemplate);
    // The picture to draw: the person's own, or the editor's default person picture.
    TexturePtr ApplyPicture(const TexturePtr &defaultPicture) const;

    // Field by field; pictures compare as the same shared picture.
    friend bool operator==(const Person &, const Person &) = default;
};

} // namespace relmap
