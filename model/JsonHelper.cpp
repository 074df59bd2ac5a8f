/*
 * Converts between the records the program works with and the flat records of the diagram text. On
 * the way out, the ToMy functions copy fields, encode pictures as Base64 and take a position that
 * TextPosition has already brought to zoom 1. On the way in, ApplyConfig and the To functions copy
 * the fields, replace some zero values by defaults and read the picture last, so a bad picture is
 * their only failure. Nothing is kept between calls except the constant blank text.
 */
#include "model/JsonHelper.h"

#include "model/DecodedPictures.h"
#include "model/ModelColors.h"

#include <QStringList>

namespace relmap::JsonHelper {

namespace {

// An absent colour member reads with alpha 0, so alpha is what tells a missing frame colour from a
// real one. For example (0.5, 0.5, 0.5, 0) becomes the opaque grey 170/255, while the same colour
// with alpha 0.2 is kept. The rule applies on reading only; the ToMy functions write the colour as
// it is, so a fully transparent frame colour does not survive a round trip.
Color FrameOrDefault(const Color &frame)
{
    return frame.a <= 0.0f ? ModelColors::Frame : frame;
}

// The one place that chooses the picture source for all four readers: the set decoded ahead when
// the caller passes one, else decoding the text here and now.
bool ReadPicture(const QString &text, TexturePtr *picture, QString *error, const DecodedPictures *pictures)
{
    return pictures ? pictures->Take(text, picture, error) : Base64StringToPicture(text, picture, error);
}

} // namespace

// Built once, on the first call, and then shared. The empty first entry makes the joined text
// begin with a line break. ImageResolution 4 and DefaultTemplate 1 match what ApplyConfig puts in
// place of zeros, and the tree line's 0.3333333432674408 is 85/255 in single precision, as in
// ModelColors::TreeLine. Members need not follow the order of MyConfig, because they are read by
// name.
QString GenerateNewJson()
{
    // The layout of the text new diagrams have always carried; only its members and values matter.
    static const QString text =
        QStringList{
            QString(),
            QStringLiteral("{"),
            QStringLiteral("    \"Config\": {"),
            QStringLiteral("        \"DiagramID\": \"\","),
            QStringLiteral("        \"BackgroundBase64\": \"\","),
            QStringLiteral("        \"BackColor\": {"),
            QStringLiteral("            \"r\": 1.0,"),
            QStringLiteral("            \"g\": 1.0,"),
            QStringLiteral("            \"b\": 1.0,"),
            QStringLiteral("            \"a\": 1.0"),
            QStringLiteral("        },"),
            QStringLiteral("        \"BackgroundAlpha\": 1.0,"),
            QStringLiteral("        \"IsRepeat\": true,"),
            QStringLiteral("        \"IsMarginPrint\": false,"),
            QStringLiteral("        \"DisplayScale\": 1.0,"),
            QStringLiteral("        \"Title\": \"\","),
            QStringLiteral("        \"CanvasSizeWidth\": 64.0,"),
            QStringLiteral("        \"CanvasSizeHeight\": 64.0,"),
            QStringLiteral("        \"ImageResolution\": 4,"),
            QStringLiteral("        \"Mode\": 0,"),
            QStringLiteral("        \"DefaultTemplate\": 1,"),
            QStringLiteral("        \"TreeLineWidth\": 2,"),
            QStringLiteral("        \"TreeLineType\": 0,"),
            QStringLiteral("        \"TreeLineColor\": {"),
            QStringLiteral("            \"r\": 0.3333333432674408,"),
            QStringLiteral("            \"g\": 0.3333333432674408,"),
            QStringLiteral("            \"b\": 0.3333333432674408,"),
            QStringLiteral("            \"a\": 1.0"),
            QStringLiteral("        }"),
            QStringLiteral("    },"),
            QStringLiteral("    \"Persons\": [],"),
            QStringLiteral("    \"Relations\": [],"),
            QStringLiteral("    \"Groups\": []"),
            QStringLiteral("}"),
        }
            .join(QStringLiteral("\r\n"));
    return text;
}

// The empty text for a missing picture is what Base64StringToPicture reads back as none, so a node
// without a picture survives the round trip.
QString PictureToBase64String(const TexturePtr &picture)
{
    return picture ? picture->PngBase64() : QString();
}

bool Base64StringToPicture(const QString &text, TexturePtr *picture, QString *error)
{
    // Cleared first, so an empty text removes a picture the record held before and still counts as
    // success.
    picture->reset();
    if (text.isEmpty())
        return true;
    *picture = Texture2D::DecodeBase64(text, error);
    // A null picture is the sign of failure here; the message comes from the decoder.
    return *picture != nullptr;
}

// Subtracts the offset before dividing by the zoom, so the offset must be in scene units. With
// scene position (300, 200), offset (100, 50) and zoom 2 the factor is 0.5 and the result is (100,
// 75). The zoom must not be zero.
QPointF TextPosition(QPointF scenePosition, QPointF offset, float displayScale)
{
    // In single precision, as the position is stored.
    const float factor = 1.0f / displayScale;
    // Both operands are narrowed before the subtraction, so the result is already rounded as the
    // float fields x and y need it, and the later narrowing in the ToMy functions changes nothing.
    return {double((float(scenePosition.x()) - float(offset.x())) * factor),
            double((float(scenePosition.y()) - float(offset.y())) * factor)};
}

MyConfig ToMyConfig(const Config &config)
{
    MyConfig r;
    r.DiagramID = config.DiagramID;
    r.BackgroundBase64 = PictureToBase64String(config.Background);
    r.BackColor = config.BackColor;
    r.IsRepeat = config.IsRepeat;
    r.IsMarginPrint = config.IsMarginPrint;
    r.BackgroundAlpha = config.BackgroundAlpha;
    // Positions are stored with the zoom divided out, so the current zoom of the settings is
    // deliberately not copied.
    r.DisplayScale = 1.0f;
    r.ImageResolution = config.ImageResolution;
    r.Title = config.Title;
    r.CanvasSizeWidth = config.CanvasSizeWidth;
    r.CanvasSizeHeight = config.CanvasSizeHeight;
    r.Mode = config.Mode;
    r.DefaultTemplate = config.DefaultTemplate;
    r.TreeLineWidth = config.TreeLineWidth;
    r.TreeLineType = config.TreeLineType;
    r.TreeLineColor = config.TreeLineColor;
    return r;
}

// The position comes as a separate argument because it is not taken from the person. It is stored
// unchanged, so the caller passes the result of TextPosition, not a raw scene position.
MyPerson ToMyPerson(const Person &person, QPointF textPosition)
{
    MyPerson r;
    r.ID = person.ID;
    r.Name = person.Name;
    r.Nickname = person.Nickname;
    r.Memo = person.Memo;
    r.PictureBase64 = PictureToBase64String(person.Picture);
    r.BackColor = person.BackColor;
    r.ForeColor = person.ForeColor;
    r.IsFrame = person.IsFrame;
    r.FrameColor = person.FrameColor;
    r.ImageType = person.ImageType;
    r.SpouseID = person.SpouseID;
    r.FatherID = person.FatherID;
    r.MotherID = person.MotherID;
    r.DisplayType = person.DisplayType;
    r.ObjectScale = person.ObjectScale;
    r.x = float(textPosition.x());
    r.y = float(textPosition.y());
    return r;
}

MyRelation ToMyRelation(const Relation &relation, QPointF textPosition)
{
    MyRelation r;
    r.ID = relation.ID;
    r.Name = relation.Name;
    r.IsEachArrow = relation.IsEachArrow;
    // Keeps the order of the ends, and each end's own arrow beside the relation's overall
    // ArrowType.
    for (const RelationPerson &end : relation.Persons)
        r.Persons.append({end.PersonID, end.ArrowType});
    r.PictureBase64 = PictureToBase64String(relation.Picture);
    r.BackColor = relation.BackColor;
    r.ForeColor = relation.ForeColor;
    r.IsFrame = relation.IsFrame;
    r.FrameColor = relation.FrameColor;
    r.ImageType = relation.ImageType;
    r.DisplayType = relation.DisplayType;
    r.ObjectScale = relation.ObjectScale;
    r.ArrowType = relation.ArrowType;
    r.LineWidth = relation.LineWidth;
    r.LineType = relation.LineType;
    r.LineColor = relation.LineColor;
    r.x = float(textPosition.x());
    r.y = float(textPosition.y());
    return r;
}

// Members are stored as a list of IDs in their present order; nothing here checks that those
// persons exist.
MyGroup ToMyGroup(const Group &group, QPointF textPosition)
{
    MyGroup r;
    r.ID = group.ID;
    r.Name = group.Name;
    r.personIDs = group.personIDs;
    r.PictureBase64 = PictureToBase64String(group.Picture);
    r.BackColor = group.BackColor;
    r.ForeColor = group.ForeColor;
    r.IsFrame = group.IsFrame;
    r.FrameColor = group.FrameColor;
    r.ImageType = group.ImageType;
    r.DisplayType = group.DisplayType;
    r.ObjectScale = group.ObjectScale;
    r.LineWidth = group.LineWidth;
    r.LineType = group.LineType;
    r.LineColor = group.LineColor;
    r.GroupBackColor = group.GroupBackColor;
    r.x = float(textPosition.x());
    r.y = float(textPosition.y());
    return r;
}

// Overwrites the settings in place. The picture comes last, so when it fails all other settings
// already hold the new values; a caller that needs the old ones must work on a copy.
bool ApplyConfig(const MyConfig &record, Config &config, QString *error, const DecodedPictures *pictures)
{
    config.DiagramID = record.DiagramID;
    config.BackColor = record.BackColor;
    config.IsRepeat = record.IsRepeat;
    config.IsMarginPrint = record.IsMarginPrint;
    config.BackgroundAlpha = record.BackgroundAlpha;
    config.DisplayScale = record.DisplayScale;
    // An absent member arrives as 0, which stands for "not given". Only 0 is replaced: a text
    // without the member gives 4, while 2 stays 2. DefaultTemplate below follows the same pattern
    // with 1.
    config.ImageResolution = record.ImageResolution == 0 ? 4 : record.ImageResolution;
    config.Title = record.Title;
    config.CanvasSizeWidth = record.CanvasSizeWidth;
    config.CanvasSizeHeight = record.CanvasSizeHeight;
    config.Mode = record.Mode;
    config.DefaultTemplate = record.DefaultTemplate == 0 ? 1 : record.DefaultTemplate;
    config.TreeLineWidth = record.TreeLineWidth;
    config.TreeLineType = record.TreeLineType;
    config.TreeLineColor = record.TreeLineColor;
    return ReadPicture(record.BackgroundBase64, &config.Background, error, pictures);
}

// Leaves record.x and record.y alone, so the caller must place the node from the record itself.
// SpouseID, FatherID and MotherID are copied as plain IDs without looking the persons up.
bool ToPerson(const MyPerson &record, Person &person, QString *error, const DecodedPictures *pictures)
{
    person.ID = record.ID;
    person.Name = record.Name;
    person.Nickname = record.Nickname;
    person.Memo = record.Memo;
    person.BackColor = record.BackColor;
    person.ForeColor = record.ForeColor;
    person.IsFrame = record.IsFrame;
    person.FrameColor = FrameOrDefault(record.FrameColor);
    person.ImageType = record.ImageType;
    person.SpouseID = record.SpouseID;
    person.FatherID = record.FatherID;
    person.MotherID = record.MotherID;
    person.DisplayType = record.DisplayType;
    person.ObjectScale = record.ObjectScale;
    return ReadPicture(record.PictureBase64, &person.Picture, error, pictures);
}

bool ToRelation(const MyRelation &record, Relation &relation, QString *error, const DecodedPictures *pictures)
{
    relation.ID = record.ID;
    relation.Name = record.Name;
    relation.IsEachArrow = record.IsEachArrow;
    // The ends are appended below, so without this a reused relation would keep its old ends in
    // front of the new ones.
    relation.Persons.clear();
    for (const MyRelationPerson &end : record.Persons)
        relation.Persons.append({end.PersonID, end.ArrowType});
    relation.BackColor = record.BackColor;
    relation.ForeColor = record.ForeColor;
    relation.IsFrame = record.IsFrame;
    relation.FrameColor = FrameOrDefault(record.FrameColor);
    relation.ImageType = record.ImageType;
    relation.DisplayType = record.DisplayType;
    relation.ObjectScale = record.ObjectScale;
    relation.ArrowType = record.ArrowType;
    relation.LineWidth = record.LineWidth;
    relation.LineType = record.LineType;
    relation.LineColor = record.LineColor;
    return ReadPicture(record.PictureBase64, &relation.Picture, error, pictures);
}

// Mirrors ToMyGroup except for the position, which is not copied, and the frame colour default. A
// field added to both group records has to be added in both functions, or it is lost on saving or
// loading.
bool ToGroup(const MyGroup &record, Group &group, QString *error, const DecodedPictures *pictures)
{
    group.ID = record.ID;
    group.Name = record.Name;
    group.personIDs = record.personIDs;
    group.BackColor = record.BackColor;
    group.ForeColor = record.ForeColor;
    group.IsFrame = record.IsFrame;
    group.FrameColor = FrameOrDefault(record.FrameColor);
    group.ImageType = record.ImageType;
    group.DisplayType = record.DisplayType;
    group.ObjectScale = record.ObjectScale;
    group.LineWidth = record.LineWidth;
    group.LineType = record.LineType;
    group.LineColor = record.LineColor;
    group.GroupBackColor = record.GroupBackColor;
    return ReadPicture(record.PictureBase64, &group.Picture, error, pictures);
}

} // namespace relmap::JsonHelper
