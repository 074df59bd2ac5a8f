#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"
#include "model/Enumerations.h"

#include <QString>
#include <QStringList>

namespace relmap {

// One group node: a labelled frame drawn around a set of persons. A plain-constructed record is all
// zero; init() gives the defaults of a group the user creates.
struct Group
{
    QString ID;
    QString Name;
    QStringList personIDs;
    TexturePtr Picture;
    Color BackColor;
    Color ForeColor;
    bool IsFrame = false;
    Color FrameColor;
    relmap::ImageType ImageType = relmap::ImageType::Rectangle;
    GroupDisplayType DisplayType = GroupDisplayType::StringHorizontal;
    float ObjectScale = 0.0f;
    int LineWidth = 0;
    relmap::LineType LineType = relmap::LineType::Straight;
    Color LineColor;
    Color GroupBackColor;

    Group &init();

    // Field by field; pictures compare as the same shared picture.
    friend bool operator==(const Group &, const Group &) = default;
};

} // namespace relmap
