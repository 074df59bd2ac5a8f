#include "model/DiagramText.h"

#include "model/JsonRecordReader.h"

namespace relmap {

namespace {

using Json = nlohmann::ordered_json;
using namespace JsonForms;

Json ConfigJson(const MyConfig &c)
{
    Json j = Json::object();
    j["DiagramID"] = Text(c.DiagramID);
    j["BackgroundBase64"] = Text(c.BackgroundBase64);
    j["BackColor"] = ColorObject(c.BackColor);
    j["IsRepeat"] = c.IsRepeat;
    j["IsMarginPrint"] = c.IsMarginPrint;
    j["BackgroundAlpha"] = Decimal(c.BackgroundAlpha);
    j["DisplayScale"] = Decimal(c.DisplayScale);
    j["ImageResolution"] = c.ImageResolution;
    j["Title"] = Text(c.Title);
    j["CanvasSizeWidth"] = Decimal(c.CanvasSizeWidth);
    j["CanvasSizeHeight"] = Decimal(c.CanvasSizeHeight);
    j["Mode"] = int(c.Mode);
    j["DefaultTemplate"] = c.DefaultTemplate;
    j["TreeLineWidth"] = c.TreeLineWidth;
    j["TreeLineType"] = int(c.TreeLineType);
    j["TreeLineColor"] = ColorObject(c.TreeLineColor);
    return j;
}

Json PersonJson(const MyPerson &p)
{
    Json j = Json::object();
    j["ID"] = Text(p.ID);
    j["Name"] = Text(p.Name);
    j["Nickname"] = Text(p.Nickname);
    j["Memo"] = Text(p.Memo);
    j["PictureBase64"] = Text(p.PictureBase64);
    j["BackColor"] = ColorObject(p.BackColor);
    j["ForeColor"] = ColorObject(p.ForeColor);
    j["IsFrame"] = p.IsFrame;
    j["FrameColor"] = ColorObject(p.FrameColor);
    j["ImageType"] = int(p.ImageType);
    j["SpouseID"] = Text(p.SpouseID);
    j["FatherID"] = Text(p.FatherID);
    j["MotherID"] = Text(p.MotherID);
    j["DisplayType"] = int(p.DisplayType);
    j["ObjectScale"] = Decimal(p.ObjectScale);
    j["x"] = Decimal(p.x);
    j["y"] = Decimal(p.y);
    return j;
}

Json RelationJson(const MyRelation &r)
{
    Json ends = Json::array();
    for (const MyRelationPerson &end : r.Persons) {
        Json e = Json::object();
        e["PersonID"] = Text(end.PersonID);
        e["ArrowType"] = int(end.ArrowType);
        ends.push_back(std::move(e));
    }
    Json j = Json::object();
    j["ID"] = Text(r.ID);
    j["Name"] = Text(r.Name);
    j["IsEachArrow"] = r.IsEachArrow;
    j["Persons"] = std::move(ends);
    j["PictureBase64"] = Text(r.PictureBase64);
    j["BackColor"] = ColorObject(r.BackColor);
    j["ForeColor"] = ColorObject(r.ForeColor);
    j["IsFrame"] = r.IsFrame;
    j["FrameColor"] = ColorObject(r.FrameColor);
    j["ImageType"] = int(r.ImageType);
    j["DisplayType"] = int(r.DisplayType);
    j["ObjectScale"] = Decimal(r.ObjectScale);
    j["ArrowType"] = int(r.ArrowType);
    j["LineWidth"] = r.LineWidth;
    j["LineType"] = int(r.LineType);
    j["LineColor"] = ColorObject(r.LineColor);
    j["x"] = Decimal(r.x);
    j["y"] = Decimal(r.y);
    return j;
}

Json GroupJson(const MyGroup &g)
{
    Json j = Json::object();
    j["ID"] = Text(g.ID);
    j["Name"] = Text(g.Name);
    j["personIDs"] = TextList(g.personIDs);
    j["PictureBase64"] = Text(g.PictureBase64);
    j["BackColor"] = ColorObject(g.BackColor);
    j["ForeColor"] = ColorObject(g.ForeColor);
    j["IsFrame"] = g.IsFrame;
    j["FrameColor"] = ColorObject(g.FrameColor);
    j["ImageType"] = int(g.ImageType);
    j["DisplayType"] = int(g.DisplayType);
    j["ObjectScale"] = Decimal(g.ObjectScale);
    j["LineWidth"] = g.LineWidth;
    j["LineType"] = int(g.LineType);
    j["LineColor"] = ColorObject(g.LineColor);
    j["GroupBackColor"] = ColorObject(g.GroupBackColor);
    j["x"] = Decimal(g.x);
    j["y"] = Decimal(g.y);
    return j;
}

void ReadConfig(JsonRecordReader &in, MyConfig &c)
{
    in.text("DiagramID", c.DiagramID);
    in.text("BackgroundBase64", c.BackgroundBase64);
    in.color("BackColor", c.BackColor);
    in.flag("IsRepeat", c.IsRepeat);
    in.flag("IsMarginPrint", c.IsMarginPrint);
    in.decimal("BackgroundAlpha", c.BackgroundAlpha);
    in.decimal("DisplayScale", c.DisplayScale);
    in.integer("ImageResolution", c.ImageResolution);
    in.text("Title", c.Title);
    in.decimal("CanvasSizeWidth", c.CanvasSizeWidth);
    in.decimal("CanvasSizeHeight", c.CanvasSizeHeight);
    in.enumeration("Mode", c.Mode);
    in.integer("DefaultTemplate", c.DefaultTemplate);
    in.integer("TreeLineWidth", c.TreeLineWidth);
    in.enumeration("TreeLineType", c.TreeLineType);
    in.color("TreeLineColor", c.TreeLineColor);
}

void ReadPerson(JsonRecordReader &in, MyPerson &p)
{
    in.text("ID", p.ID);
    in.text("Name", p.Name);
    in.text("Nickname", p.Nickname);
    in.text("Memo", p.Memo);
    in.text("PictureBase64", p.PictureBase64);
    in.color("BackColor", p.BackColor);
    in.color("ForeColor", p.ForeColor);
    in.flag("IsFrame", p.IsFrame);
    in.color("FrameColor", p.FrameColor);
    in.enumeration("ImageType", p.ImageType);
    in.text("SpouseID", p.SpouseID);
    in.text("FatherID", p.FatherID);
    in.text("MotherID", p.MotherID);
    in.enumeration("DisplayType", p.DisplayType);
    in.decimal("ObjectScale", p.ObjectScale);
    in.decimal("x", p.x);
    in.decimal("y", p.y);
}

void ReadRelation(JsonRecordReader &in, MyRelation &r, const QString &where)
{
    in.text("ID", r.ID);
    in.text("Name", r.Name);
    in.flag("IsEachArrow", r.IsEachArrow);
    in.objects("Persons", [&](const Json &element, int index) {
        JsonRecordReader endIn(element, QStringLiteral("%1, end %2,").arg(where).arg(index + 1));
        MyRelationPerson end;
        endIn.text("PersonID", end.PersonID);
        endIn.enumeration("ArrowType", end.ArrowType);
        if (!endIn.ok())
            return in.adoptError(endIn.error());
        r.Persons.append(std::move(end));
    });
    in.text("PictureBase64", r.PictureBase64);
    in.color("BackColor", r.BackColor);
    in.color("ForeColor", r.ForeColor);
    in.flag("IsFrame", r.IsFrame);
    in.color("FrameColor", r.FrameColor);
    in.enumeration("ImageType", r.ImageType);
    in.enumeration("DisplayType", r.DisplayType);
    in.decimal("ObjectScale", r.ObjectScale);
    in.enumeration("ArrowType", r.ArrowType);
    in.integer("LineWidth", r.LineWidth);
    in.enumeration("LineType", r.LineType);
    in.color("LineColor", r.LineColor);
    in.decimal("x", r.x);
    in.decimal("y", r.y);
}

void ReadGroup(JsonRecordReader &in, MyGroup &g)
{
    in.text("ID", g.ID);
    in.text("Name", g.Name);
    in.texts("personIDs", g.personIDs);
    in.text("PictureBase64", g.PictureBase64);
    in.color("BackColor", g.BackColor);
    in.color("ForeColor", g.ForeColor);
    in.flag("IsFrame", g.IsFrame);
    in.color("FrameColor", g.FrameColor);
    in.enumeration("ImageType", g.ImageType);
    in.enumeration("DisplayType", g.DisplayType);
    in.decimal("ObjectScale", g.ObjectScale);
    in.integer("LineWidth", g.LineWidth);
    in.enumeration("LineType", g.LineType);
    in.color("LineColor", g.LineColor);
    in.color("GroupBackColor", g.GroupBackColor);
    in.decimal("x", g.x);
    in.decimal("y", g.y);
}

// Reads each element of a list member as one record with its own reader, so messages name it.
template <typename Record, typename ReadFn>
void ReadList(JsonRecordReader &in, const char *key, const char *kind, QList<Record> &out, ReadFn read)
{
    in.objects(key, [&](const Json &element, int index) {
        const QString where = QStringLiteral("The diagram's %1 %2").arg(QLatin1String(kind)).arg(index + 1);
        JsonRecordReader recordIn(element, where);
        Record record;
        read(recordIn, record, where);
        if (!recordIn.ok())
            return in.adoptError(recordIn.error());
        out.append(std::move(record));
    });
}

} // namespace

QString DiagramText::Write(const MyDiagram &diagram)
{
    Json persons = Json::array();
    for (const MyPerson &p : diagram.Persons)
        persons.push_back(PersonJson(p));
    Json relations = Json::array();
    for (const MyRelation &r : diagram.Relations)
        relations.push_back(RelationJson(r));
    Json groups = Json::array();
    for (const MyGroup &g : diagram.Groups)
        groups.push_back(GroupJson(g));

    Json j = Json::object();
    j["Config"] = ConfigJson(diagram.Config);
    j["Persons"] = std::move(persons);
    j["Relations"] = std::move(relations);
    j["Groups"] = std::move(groups);
    return Dump(j);
}

bool DiagramText::Read(const QString &text, MyDiagram *diagram, QString *error)
{
    auto setError = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const Json j = Json::parse(text.toStdString(), nullptr, false);
    if (j.is_discarded())
        return setError(QStringLiteral("The diagram text is not valid JSON."));

    MyDiagram result;
    JsonRecordReader in(j, QStringLiteral("The diagram text"));
    if (in.ok()) {
        if (const auto it = j.find("Config"); it != j.end() && !it->is_null()) {
            JsonRecordReader configIn(*it, QStringLiteral("The diagram's \"Config\""));
            ReadConfig(configIn, result.Config);
            if (!configIn.ok())
                in.adoptError(configIn.error());
        }
    }
    ReadList(in, "Persons", "person", result.Persons,
             [](JsonRecordReader &r, MyPerson &p, const QString &) { ReadPerson(r, p); });
    ReadList(in, "Relations", "relation", result.Relations, ReadRelation);
    ReadList(in, "Groups", "group", result.Groups,
             [](JsonRecordReader &r, MyGroup &g, const QString &) { ReadGroup(r, g); });
    if (!in.ok())
        return setError(in.error());
    *diagram = std::move(result);
    return true;
}

} // namespace relmap
