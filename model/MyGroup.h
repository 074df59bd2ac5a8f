/*
 * Holds one group in the form the text stores: the picture as Base64 and the position beside the
 * other fields.
 */
#pragma once

#include "core/Color.h"
#include "model/Enumerations.h"

#include <QString>
#include <QStringList>

namespace relmap {

// A group of the diagram text; fields in writing order.
struct MyGroup
{
    QString ID;
    QString Name;
    QStringList personIDs;
    QString PictureBase64;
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
    // Position at zoom 1 without the canvas offset, as JsonHelper::TextPosition gives it.
    float x = 0.0f;
    float y = 0.0f;

    // Compares pictures by their text and positions exactly, so moving a group makes its records
    // differ.
    friend bool operator==(const MyGroup &, const MyGroup &) = default;
};

} // namespace relmap
