#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"
#include "model/Enumerations.h"
#include "model/RelationPerson.h"

#include <QList>
#include <QString>

namespace relmap {

// One relation node: a labelled node joined by lines to the persons it relates. A plain-constructed
// record is all zero; init() gives the defaults of a relation the user creates.
struct Relation
{
    QString ID;
    QString Name;
    // false: every end uses ArrowType; true: each end uses its own.
    bool IsEachArrow = false;
    QList<RelationPerson> Persons;
    TexturePtr Picture;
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

    Relation &init();

    // Field by field; pictures compare as the same shared picture.
    friend bool operator==(const Relation &, const Relation &) = default;
};

} // namespace relmap
