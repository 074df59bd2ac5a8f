#pragma once

#include "core/Texture2D.h"
#include "model/Config.h"
#include "model/Group.h"
#include "model/MyConfig.h"
#include "model/MyGroup.h"
#include "model/MyPerson.h"
#include "model/MyRelation.h"
#include "model/Person.h"
#include "model/Relation.h"

#include <QPointF>
#include <QString>

namespace relmap {

class DecodedPictures;

// The record-level half of the diagram text: the blank text, pictures as text, and the conversions
// between the node records and the text's records. The editor's ToJson/FromJson build on these.
namespace JsonHelper {

// The text a new diagram carries until its first save.
QString GenerateNewJson();

// "" for none; else the picture's PNG in Base64 (computed once per picture and kept).
QString PictureToBase64String(const TexturePtr &picture);
// "" gives none. False with a message when the text is not Base64 of a PNG or JPEG picture of sane size.
bool Base64StringToPicture(const QString &text, TexturePtr *picture, QString *error);

// A node's position as the text stores it: at zoom 1, with the canvas offset removed.
QPointF TextPosition(QPointF scenePosition, QPointF offset, float displayScale);

// Settings into the text; "DisplayScale" is always 1.
MyConfig ToMyConfig(const Config &config);
MyPerson ToMyPerson(const Person &person, QPointF textPosition);
MyRelation ToMyRelation(const Relation &relation, QPointF textPosition);
MyGroup ToMyGroup(const Group &group, QPointF textPosition);

// From the text: every field set, pictures decoded. ImageResolution 0 reads as 4 and DefaultTemplate
// 0 as 1; a frame colour without alpha reads as the default frame colour. False (with a message)
// only for a picture that cannot be read; the record is then left partly set. With pictures, the
// pictures are taken from those decoded ahead.
bool ApplyConfig(const MyConfig &record, Config &config, QString *error,
                 const DecodedPictures *pictures = nullptr);
bool ToPerson(const MyPerson &record, Person &person, QString *error, const DecodedPictures *pictures = nullptr);
bool ToRelation(const MyRelation &record, Relation &relation, QString *error,
                const DecodedPictures *pictures = nullptr);
bool ToGroup(const MyGroup &record, Group &group, QString *error, const DecodedPictures *pictures = nullptr);

} // namespace JsonHelper

} // namespace relmap
