#include "model/DiagramText.h"

#include "model/CompactJson.h"
#include "model/JsonRecordReader.h"

#include <type_traits>

namespace relmap {

namespace {

using Json = nlohmann::ordered_json;

// Writes one record's members in their order as the reader reads them, straight into the text.
class RecordWriter
{
public:
    explicit RecordWriter(CompactJson &out) : m_out(out) {}

    void text(const char *key, const QString &value)
    {
        m_out.Key(key);
        string(value);
    }
    void integer(const char *key, int value)
    {
        m_out.Key(key);
        m_out.Integer(value);
    }
    template <typename Enum>
    requires std::is_enum_v<Enum>
    void enumeration(const char *key, Enum value) { integer(key, int(value)); }
    // Single precision widened to double: the shortest text that reads back to it.
    void decimal(const char *key, float value)
    {
        m_out.Key(key);
        m_out.Number(double(value));
    }
    void flag(const char *key, bool value)
    {
        m_out.Key(key);
        m_out.Flag(value);
    }
    void color(const char *key, const Color &c)
    {
        m_out.Key(key);
        m_out.BeginObject();
        decimal("r", c.r);
        decimal("g", c.g);
        decimal("b", c.b);
        decimal("a", c.a);
        m_out.EndObject();
    }
    void texts(const char *key, const QStringList &values)
    {
        m_out.Key(key);
        m_out.BeginArray();
        for (const QString &value : values)
            string(value);
        m_out.EndArray();
    }
    template <typename List, typename WriteFn>
    void objects(const char *key, const List &records, WriteFn write)
    {
        m_out.Key(key);
        m_out.BeginArray();
        for (const auto &record : records) {
            m_out.BeginObject();
            write(*this, record);
            m_out.EndObject();
        }
        m_out.EndArray();
    }

private:
    void string(const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        m_out.String(std::string_view(utf8.constData(), size_t(utf8.size())));
    }

    CompactJson &m_out;
};

void WriteConfig(RecordWriter &out, const MyConfig &c)
{
    out.text("DiagramID", c.DiagramID);
    out.text("BackgroundBase64", c.BackgroundBase64);
    out.color("BackColor", c.BackColor);
    out.flag("IsRepeat", c.IsRepeat);
    out.flag("IsMarginPrint", c.IsMarginPrint);
    out.decimal("BackgroundAlpha", c.BackgroundAlpha);
    out.decimal("DisplayScale", c.DisplayScale);
    out.integer("ImageResolution", c.ImageResolution);
    out.text("Title", c.Title);
    out.decimal("CanvasSizeWidth", c.CanvasSizeWidth);
    out.decimal("CanvasSizeHeight", c.CanvasSizeHeight);
    out.enumeration("Mode", c.Mode);
    out.integer("DefaultTemplate", c.DefaultTemplate);
    out.integer("TreeLineWidth", c.TreeLineWidth);
    out.enumeration("TreeLineType", c.TreeLineType);
    out.color("TreeLineColor", c.TreeLineColor);
}

void WritePerson(RecordWriter &out, const MyPerson &p)
{
    out.text("ID", p.ID);
    out.text("Name", p.Name);
    out.text("Nickname", p.Nickname);
    out.text("Memo", p.Memo);
    out.text("PictureBase64", p.PictureBase64);
    out.color("BackColor", p.BackColor);
    out.color("ForeColor", p.ForeColor);
    out.flag("IsFrame", p.IsFrame);
    out.color("FrameColor", p.FrameColor);
    out.enumeration("ImageType", p.ImageType);
    out.text("SpouseID", p.SpouseID);
    out.text("FatherID", p.FatherID);
    out.text("MotherID", p.MotherID);
    out.enumeration("DisplayType", p.DisplayType);
    out.decimal("ObjectScale", p.ObjectScale);
    out.decimal("x", p.x);
    out.decimal("y", p.y);
}

void WriteRelation(RecordWriter &out, const MyRelation &r)
{
    out.text("ID", r.ID);
    out.text("Name", r.Name);
    out.flag("IsEachArrow", r.IsEachArrow);
    out.objects("Persons", r.Persons, [](RecordWriter &endOut, const MyRelationPerson &end) {
        endOut.text("PersonID", end.PersonID);
        endOut.enumeration("ArrowType", end.ArrowType);
    });
    out.text("PictureBase64", r.PictureBase64);
    out.color("BackColor", r.BackColor);
    out.color("ForeColor", r.ForeColor);
    out.flag("IsFrame", r.IsFrame);
    out.color("FrameColor", r.FrameColor);
    out.enumeration("ImageType", r.ImageType);
    out.enumeration("DisplayType", r.DisplayType);
    out.decimal("ObjectScale", r.ObjectScale);
    out.enumeration("ArrowType", r.ArrowType);
    out.integer("LineWidth", r.LineWidth);
    out.enumeration("LineType", r.LineType);
    out.color("LineColor", r.LineColor);
    out.decimal("x", r.x);
    out.decimal("y", r.y);
}

void WriteGroup(RecordWriter &out, const MyGroup &g)
{
    out.text("ID", g.ID);
    out.text("Name", g.Name);
    out.texts("personIDs", g.personIDs);
    out.text("PictureBase64", g.PictureBase64);
    out.color("BackColor", g.BackColor);
    out.color("ForeColor", g.ForeColor);
    out.flag("IsFrame", g.IsFrame);
    out.color("FrameColor", g.FrameColor);
    out.enumeration("ImageType", g.ImageType);
    out.enumeration("DisplayType", g.DisplayType);
    out.decimal("ObjectScale", g.ObjectScale);
    out.integer("LineWidth", g.LineWidth);
    out.enumeration("LineType", g.LineType);
    out.color("LineColor", g.LineColor);
    out.color("GroupBackColor", g.GroupBackColor);
    out.decimal("x", g.x);
    out.decimal("y", g.y);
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
    CompactJson json;
    qsizetype pictures = diagram.Config.BackgroundBase64.size();
    for (const MyPerson &p : diagram.Persons)
        pictures += p.PictureBase64.size();
    for (const MyRelation &r : diagram.Relations)
        pictures += r.PictureBase64.size();
    for (const MyGroup &g : diagram.Groups)
        pictures += g.PictureBase64.size();
    // The pictures and about 500 bytes of members a node.
    json.text().reserve(
        size_t(pictures) +
        size_t(diagram.Persons.size() + diagram.Relations.size() + diagram.Groups.size() + 1) * 512);
    RecordWriter out(json);
    json.BeginObject();
    json.Key("Config");
    json.BeginObject();
    WriteConfig(out, diagram.Config);
    json.EndObject();
    out.objects("Persons", diagram.Persons, WritePerson);
    out.objects("Relations", diagram.Relations, WriteRelation);
    out.objects("Groups", diagram.Groups, WriteGroup);
    json.EndObject();
    return QString::fromStdString(json.text());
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
