/*
 * A plain value record of one relation that owns the list of its ends and carries the position
 * beside the line and label look.
 */
#pragma once

#include "core/Color.h"
#include "model/Enumerations.h"
#include "model/MyRelationPerson.h"

#include <QList>
#include <QString>

namespace relmap {

// A relation of the diagram text; fields in writing order.
struct MyRelation
{
    QString ID;
    QString Name;
    bool IsEachArrow = false;
    QList<MyRelationPerson> Persons;
    QString PictureBase64;
    Color BackColor;
    Color ForeColor;
    bool IsFrame = false;
    Color FrameColor;
    relmap::ImageType ImageType = relmap::ImageType::Rectangle;
    RelationDisplayType DisplayType = RelationDisplayType::StringHorizontal;
    float ObjectScale = 0.0f;
    relmap::ArrowType ArrowType = relmap::ArrowType::Nothing;
    int LineWidth = 0;
    relmap::LineType LineType = relmap::LineType::Straight;
    Color LineColor;
    float x = 0.0f;
    float y = 0.0f;

    // Persons compares element by element in order, so the same ends listed in another order make
    // two records unequal.
    friend bool operator==(const MyRelation &, const MyRelation &) = default;
};

} // namespace relmap
