/*
 * A plain value record of one person, with the picture held as text and the position kept beside
 * the look.
 */
#pragma once

#include "core/Color.h"
#include "model/Enumerations.h"

#include <QString>

namespace relmap {

// A person of the diagram text; fields in writing order.
struct MyPerson
{
    QString ID;
    QString Name;
    QString Nickname;
    QString Memo;
    QString PictureBase64;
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
    float x = 0.0f;
    float y = 0.0f;

    // x and y count too, so records that differ only in position are unequal.
    friend bool operator==(const MyPerson &, const MyPerson &) = default;
};

} // namespace relmap
