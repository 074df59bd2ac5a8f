/*
 * Turns the records of a diagram into JSON text and back. The member lists (ConfigFields,
 * PersonFields and so on) are templates that run with either a writer or a reader, as both offer
 * the same method names; one list thus fixes both directions. Writing goes straight into one
 * buffer reserved ahead. Reading tries simdjson first and falls back on nlohmann, and both ways
 * share ReadRecords. Either reader fills a local result that replaces the caller's diagram only
 * when everything was read.
 */
#include "model/DiagramText.h"

#include "model/CompactJson.h"
#include "model/JsonRecordReader.h"
#include "model/SimdRecordReader.h"

#include <type_traits>

namespace relmap {

namespace {

using Json = nlohmann::ordered_json;

// Writes one record's members in their order as the reader reads them, straight into the text.
class RecordWriter
{
public:
    // Keeps a reference, so the CompactJson has to outlive the writer.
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
    // The text holds the enumerator's number, so renumbering an enumeration changes what existing
    // texts mean.
    template <typename Enum>
    requires std::is_enum_v<Enum>
    void enumeration(const char *key, Enum value) { integer(key, int(value)); }
    // Single precision widened to double: the shortest text that reads back to it.
    void decimal(const char *key, float value)
    {
        // The double is the float's exact value: 0.1f goes out as the double nearest to
        // 0.10000000149, not as 0.1.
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
        // The nested object uses the same decimal(), so the four channels are written like any
        // other single precision member.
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
            // Without a stop function nothing is counted. Once the answer was true, m_stopped
            // short-circuits the test and the function is not asked again.
            if (m_stop && ++m_written % 1024 == 0)
                m_stopped = m_stopped || m_stop(m_written);
            // Leaves the array open, so the text is no longer valid JSON; the caller has to check
            // stopped() and drop it.
            if (m_stopped)
                return;
            m_out.BeginObject();
            write(*this, record);
            m_out.EndObject();
        }
        m_out.EndArray();
    }
    // Asked every 1,024 records with how many were written; true stops the writing.
    void stopWhen(std::function<bool(size_t written)> stop) { m_stop = std::move(stop); }
    bool stopped() const { return m_stopped; }

private:
    void string(const QString &value)
    {
        // The view passed on points into these bytes, so they need a name that lives until String
        // returns.
        const QByteArray utf8 = value.toUtf8();
        m_out.String(std::string_view(utf8.constData(), size_t(utf8.size())));
    }

    CompactJson &m_out;
    std::function<bool(size_t)> m_stop;
    size_t m_written = 0;
    bool m_stopped = false;
};

// The ends of a relation, read with messages that name their relation. Base is the reader of
// either parsed form.
template <typename Base> class RecordReader : public Base
{
public:
    using Json = typename Base::Json;

    // Base is built before m_where, so it copies the text before the member moves it away.
    RecordReader(const Json &object, QString where) : Base(object, where), m_where(std::move(where)) {}
    template <typename List, typename FieldsFn> void objects(const char *key, List &out, FieldsFn fields)
    {
        Base::objects(key, [&](const Json &element, int index) {
            // Indexes start at 0 and messages at 1: in the relation at index 2, the end at index 1
            // is named "The diagram's relation 3, end 2,".
            RecordReader in(element, QStringLiteral("%1, end %2,").arg(m_where).arg(index + 1));
            typename List::value_type record;
            fields(in, record);
            // An end's reader keeps its own error, so it is handed up here, and ReadList hands it
            // on to the reader of the whole text. The faulty end is not appended.
            if (!in.ok())
                return this->adoptError(in.error());
            out.append(std::move(record));
        });
    }

private:
    QString m_where;
};

// Each record's members in writing order, read and written from this one list (R is the record,
// const when writing).
template <typename F, typename R> void ConfigFields(F &f, R &c)
{
    f.text("DiagramID", c.DiagramID);
    f.text("BackgroundBase64", c.BackgroundBase64);
    f.color("BackColor", c.BackColor);
    f.flag("IsRepeat", c.IsRepeat);
    f.flag("IsMarginPrint", c.IsMarginPrint);
    f.decimal("BackgroundAlpha", c.BackgroundAlpha);
    f.decimal("DisplayScale", c.DisplayScale);
    f.integer("ImageResolution", c.ImageResolution);
    f.text("Title", c.Title);
    f.decimal("CanvasSizeWidth", c.CanvasSizeWidth);
    f.decimal("CanvasSizeHeight", c.CanvasSizeHeight);
    f.enumeration("Mode", c.Mode);
    f.integer("DefaultTemplate", c.DefaultTemplate);
    f.integer("TreeLineWidth", c.TreeLineWidth);
    f.enumeration("TreeLineType", c.TreeLineType);
    f.color("TreeLineColor", c.TreeLineColor);
}

// A member added to MyPerson but not to this list is neither written nor read, so its value is
// lost when the diagram is saved and opened again.
template <typename F, typename R> void PersonFields(F &f, R &p)
{
    f.text("ID", p.ID);
    f.text("Name", p.Name);
    f.text("Nickname", p.Nickname);
    f.text("Memo", p.Memo);
    f.text("PictureBase64", p.PictureBase64);
    f.color("BackColor", p.BackColor);
    f.color("ForeColor", p.ForeColor);
    f.flag("IsFrame", p.IsFrame);
    f.color("FrameColor", p.FrameColor);
    f.enumeration("ImageType", p.ImageType);
    f.text("SpouseID", p.SpouseID);
    f.text("FatherID", p.FatherID);
    f.text("MotherID", p.MotherID);
    f.enumeration("DisplayType", p.DisplayType);
    f.decimal("ObjectScale", p.ObjectScale);
    // The text keeps the place inside the record. DiagramDocument::FromText takes it out again as
    // the row's position; relations and groups do the same.
    f.decimal("x", p.x);
    f.decimal("y", p.y);
}

// Not called for a list of the diagram itself, but for each end inside a relation, through
// RelationFields.
template <typename F, typename R> void EndFields(F &f, R &end)
{
    f.text("PersonID", end.PersonID);
    f.enumeration("ArrowType", end.ArrowType);
}

template <typename F, typename R> void RelationFields(F &f, R &r)
{
    f.text("ID", r.ID);
    f.text("Name", r.Name);
    f.flag("IsEachArrow", r.IsEachArrow);
    // The parameters are auto because this runs with the writer and a const end, or with a reader
    // made for that one end and an end to fill.
    f.objects("Persons", r.Persons, [](auto &endFields, auto &end) { EndFields(endFields, end); });
    f.text("PictureBase64", r.PictureBase64);
    f.color("BackColor", r.BackColor);
    f.color("ForeColor", r.ForeColor);
    f.flag("IsFrame", r.IsFrame);
    f.color("FrameColor", r.FrameColor);
    f.enumeration("ImageType", r.ImageType);
    f.enumeration("DisplayType", r.DisplayType);
    f.decimal("ObjectScale", r.ObjectScale);
    f.enumeration("ArrowType", r.ArrowType);
    f.integer("LineWidth", r.LineWidth);
    f.enumeration("LineType", r.LineType);
    f.color("LineColor", r.LineColor);
    f.decimal("x", r.x);
    f.decimal("y", r.y);
}

template <typename F, typename R> void GroupFields(F &f, R &g)
{
    f.text("ID", g.ID);
    f.text("Name", g.Name);
    f.texts("personIDs", g.personIDs);
    f.text("PictureBase64", g.PictureBase64);
    f.color("BackColor", g.BackColor);
    f.color("ForeColor", g.ForeColor);
    f.flag("IsFrame", g.IsFrame);
    f.color("FrameColor", g.FrameColor);
    f.enumeration("ImageType", g.ImageType);
    f.enumeration("DisplayType", g.DisplayType);
    f.decimal("ObjectScale", g.ObjectScale);
    f.integer("LineWidth", g.LineWidth);
    f.enumeration("LineType", g.LineType);
    f.color("LineColor", g.LineColor);
    f.color("GroupBackColor", g.GroupBackColor);
    f.decimal("x", g.x);
    f.decimal("y", g.y);
}

// Reads each element of a list member as one record with its own reader, so messages name it.
template <typename Base, typename Record, typename FieldsFn>
void ReadList(Base &in, const char *key, const char *kind, QList<Record> &out, FieldsFn fields)
{
    // The outer reader walks the list, and each element gets a reader of its own: the element at
    // index 2 of "Persons" is named "The diagram's person 3". Its error goes back to the outer
    // reader, which ReadRecords asks at the end.
    in.objects(key, [&](const typename Base::Json &element, int index) {
        RecordReader<Base> recordIn(
            element, QStringLiteral("The diagram's %1 %2").arg(QLatin1String(kind)).arg(index + 1));
        Record record;
        fields(recordIn, record);
        if (!recordIn.ok())
            return in.adoptError(recordIn.error());
        out.append(std::move(record));
    });
}

// The records of a parsed text, or the first error.
template <typename Base> bool ReadRecords(const typename Base::Json &root, MyDiagram *diagram, QString *error)
{
    using Reader = RecordReader<Base>;
    // This reader gathers the outcome for the whole text: errors of the settings and of the three
    // lists all end up in it, and its ok() is the result.
    Base in(root, QStringLiteral("The diagram text"));
    if (in.ok()) {
        // When no "Config" comes back the pointer is null, and the settings keep the values the
        // diagram came with.
        if (const auto *config = in.member("Config")) {
            Reader configIn(*config, QStringLiteral("The diagram's \"Config\""));
            ConfigFields(configIn, diagram->Config);
            if (!configIn.ok())
                in.adoptError(configIn.error());
        }
    }
    // Records go into the lists as they are read, so a failure in a later list leaves earlier ones
    // filled. Both callers pass a local diagram for that reason.
    ReadList(in, "Persons", "person", diagram->Persons, [](Reader &f, MyPerson &p) { PersonFields(f, p); });
    ReadList(in, "Relations", "relation", diagram->Relations,
             [](Reader &f, MyRelation &r) { RelationFields(f, r); });
    ReadList(in, "Groups", "group", diagram->Groups, [](Reader &f, MyGroup &g) { GroupFields(f, g); });
    if (!in.ok() && error)
        *error = in.error();
    return in.ok();
}

// Returns false so that a caller can return it directly. Only the nlohmann path uses it, as a
// refusal by simdjson is not yet a verdict on the text.
bool NotJson(QString *error)
{
    if (error)
        *error = QStringLiteral("The diagram text is not valid JSON.");
    return false;
}

// nlohmann's parser skips a byte-order mark at the start; simdjson's does not.
std::string_view WithoutMark(std::string_view utf8)
{
    constexpr std::string_view mark("\xEF\xBB\xBF");
    return utf8.starts_with(mark) ? utf8.substr(mark.size()) : utf8;
}

} // namespace

namespace {

// Gives no text only when progress answered false; without a progress function there is always
// one.
std::optional<std::string> WriteText(const MyDiagram &diagram, const std::function<bool(double)> &progress)
{
    CompactJson json;
    // Counts characters, not bytes. That is exact for Base64, but a name in Japanese takes about
    // three bytes a character, so the sum is an estimate; falling short costs a larger buffer and
    // a copy, not a wrong text.
    qsizetype pictures = diagram.Config.BackgroundBase64.size();
    // An imported person's memo and name often pass the 500 bytes: a text that outgrew its reserve
    // would be copied into one twice as large.
    for (const MyPerson &p : diagram.Persons)
        pictures += p.PictureBase64.size() + p.Name.size() + p.Nickname.size() + p.Memo.size();
    for (const MyRelation &r : diagram.Relations)
        pictures += r.PictureBase64.size();
    for (const MyGroup &g : diagram.Groups)
        pictures += g.PictureBase64.size();
    // The one added to this count below stands for the settings: three persons and two relations
    // with 10,000 characters of pictures reserve 10,000 + 6 * 512 = 13,072 bytes.
    const size_t records = diagram.Persons.size() + diagram.Relations.size() + diagram.Groups.size();
    // The pictures and persons' texts, and about 500 bytes of members a node.
    json.text().reserve(size_t(pictures) + (records + 1) * 512);
    RecordWriter out(json);
    // Progress returns true to go on, while stopWhen wants true to stop, hence the negation. For
    // 4,096 persons and nothing else it hears 0.25, 0.5, 0.75 and 1. It is asked only from inside
    // a list, so the division never meets zero records.
    if (progress)
        out.stopWhen([&](size_t written) { return !progress(double(written) / double(records)); });
    json.BeginObject();
    // The settings are one object rather than a list, so their braces are written here; objects()
    // writes those of the records.
    json.Key("Config");
    json.BeginObject();
    ConfigFields(out, diagram.Config);
    json.EndObject();
    out.objects("Persons", diagram.Persons, [](RecordWriter &f, const MyPerson &p) { PersonFields(f, p); });
    out.objects("Relations", diagram.Relations,
                [](RecordWriter &f, const MyRelation &r) { RelationFields(f, r); });
    out.objects("Groups", diagram.Groups, [](RecordWriter &f, const MyGroup &g) { GroupFields(f, g); });
    json.EndObject();
    // A stopped list was left unclosed, so what is in the buffer cannot be handed out.
    if (out.stopped())
        return std::nullopt;
    return std::move(json.text());
}

} // namespace

QString DiagramText::Write(const MyDiagram &diagram)
{
    // The empty progress function means the writing cannot be stopped, so the optional holds a
    // text and may be dereferenced.
    return QString::fromStdString(*WriteText(diagram, {}));
}

std::optional<std::string> DiagramText::WriteUtf8(const MyDiagram &diagram,
                                                  const std::function<bool(double)> &progress)
{
    return WriteText(diagram, progress);
}

bool DiagramText::Read(const QString &text, MyDiagram *diagram, QString *error)
{
    // simdjson reads a large text (40 MB of pictures) many times faster than nlohmann, which goes a
    // character at a time. It refuses a few texts nlohmann takes (integers past 64 bits, a NUL ending
    // the text, nesting past its depth): every text simdjson refuses is judged by nlohmann.
    const QByteArray utf8 = text.toUtf8();
    // A view into utf8, without a copy; padded_string below makes the copy, with the spare bytes
    // at its end that simdjson needs to read in blocks.
    const std::string_view body = WithoutMark(std::string_view(utf8.constData(), size_t(utf8.size())));
    // The parsed elements refer to memory the parser owns, so it has to stay alive until
    // ReadRecords is done.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // Only a text that does not parse goes to nlohmann. One that parses but holds a member that
    // cannot be read fails below, without a second try.
    if (parser.parse(simdjson::padded_string(body)).get(root) != simdjson::SUCCESS)
        return ReadWithTree(text, diagram, error);
    MyDiagram result;
    // Its address travels with root into the readers, so it has to outlive the reading.
    SharedTexts texts;
    if (!ReadRecords<SimdRecordReader>({root, &texts}, &result, error))
        return false;
    *diagram = std::move(result);
    return true;
}

bool DiagramText::ReadWithTree(const QString &text, MyDiagram *diagram, QString *error)
{
    // The last argument turns exceptions off: a text that does not parse comes back as a discarded
    // value, which the next line tests.
    const Json j = Json::parse(text.toStdString(), nullptr, false);
    if (j.is_discarded())
        return NotJson(error);
    // Separate from *diagram, so a failure halfway leaves the caller's diagram as it was.
    MyDiagram result;
    if (!ReadRecords<JsonRecordReader>(j, &result, error))
        return false;
    *diagram = std::move(result);
    return true;
}

} // namespace relmap
