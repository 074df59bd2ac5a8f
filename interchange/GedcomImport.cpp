/*
 * Turns a genealogy file into a diagram entry with its text and a preview picture. ImportFile
 * reads the bytes; ImportBytes has them parsed, passes the document through ImportDocument to a
 * one-use Importer and writes the resulting diagram as text. The Importer works in passes over
 * shared vectors: index collects the records, later passes fill in persons, parents, spouses and
 * relations as indexes into m_people, and finish turns the indexes into IDs. Broken links are
 * noted and left out, while a file without persons, one too large to store or a cancelled import
 * gives an error and no result.
 */
#include "interchange/GedcomImport.h"

#include "interchange/DiagramSketch.h"
#include "interchange/GedcomNames.h"
#include "interchange/GedcomPictures.h"
#include "interchange/GedcomReader.h"
#include "interchange/TreeArrange.h"
#include "model/Config.h"
#include "model/DiagramText.h"
#include "model/JsonHelper.h"
#include "model/Person.h"
#include "model/Relation.h"
#include "platform/Localization.h"
#include "storage/SaveDiagramHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>

namespace relmap::gedcom {

// Each text needs a %1: describe puts the date and place there, linkSpouses the names of the
// further partners.
MemoLabels MemoLabels::Localized()
{
    MemoLabels labels;
    labels.born = Localization::Text(QStringLiteral("GedcomMemoBorn"));
    labels.died = Localization::Text(QStringLiteral("GedcomMemoDied"));
    labels.alsoMarried = Localization::Text(QStringLiteral("GedcomMemoAlsoMarried"));
    return labels;
}

namespace {

// The largest coordinate, either way from the origin, accepted from a file. A position beyond it
// counts as missing.
constexpr double kMaxPosition = 1e6;

// Husband, wife and children are indexes into m_people, with -1 for none. Children may hold the
// same person twice; linkParents sorts that out.
struct Family
{
    const Node *node = nullptr;
    int husband = -1;
    int wife = -1;
    std::vector<int> children;
};

// A person while the links are still indexes. The ID strings inside person are filled only in
// finish, after circles have been broken.
struct Individual
{
    const Node *node = nullptr;
    Person person;
    int father = -1;
    int mother = -1;
    int spouse = -1;
    // Holds two things in turn. After describe it is the birth year, -1 for a birth date without a
    // year and 0 without a birth event; linkParents then replaces it, for a child with parents, by
    // a sort key among siblings.
    long long birthOrder = 0;
    std::optional<QPointF> position;
};

std::optional<QPointF> readPosition(const Node &owner)
{
    const QStringList parts = owner.childValue(Tags::kPosition).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    bool okX = false, okY = false;
    const double x = parts[0].toDouble(&okX), y = parts[1].toDouble(&okY);
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y) || std::abs(x) > kMaxPosition ||
        std::abs(y) > kMaxPosition)
        return std::nullopt;
    return QPointF(float(x), float(y));
}

// What a diagram's store record costs at least, in bytes of UTF-8: the record around an empty
// diagram, and each person and relation with empty texts; their texts add at least their length.
struct RecordCost
{
    qint64 base = 0, person = 0, relation = 0;
};

// Measures real records instead of relying on fixed numbers, so the costs follow any change of the
// format. It is done once, on first use, and kept.
const RecordCost &MinimalRecordCost()
{
    static const RecordCost cost = [] {
        Config config;
        config.Mode = DiagramMode::FamilyTree;
        // The length of a record with that many persons and, if related, one relation between the
        // first two. So related needs at least two persons.
        auto length = [&](int persons, bool related) {
            MyDiagram diagram;
            diagram.Config = JsonHelper::ToMyConfig(config);
            std::vector<Person> people(static_cast<size_t>(persons));
            for (Person &p : people) {
                p.init(config.DefaultTemplate);
                diagram.Persons.push_back(JsonHelper::ToMyPerson(p, QPointF()));
            }
            if (related) {
                Relation relation;
                relation.init();
                relation.DisplayType = RelationDisplayType::StringHorizontal;
                relation.Persons = {RelationPerson{people[0].ID, ArrowType::Nothing},
                                    RelationPerson{people[1].ID, ArrowType::Nothing}};
                diagram.Relations.push_back(JsonHelper::ToMyRelation(relation, QPointF()));
            }
            Diagram entry;
            entry.DiagramJson = DiagramText::Write(diagram);
            return qint64(SaveDiagramHelper::MakeRecordUtf8(entry, QDateTime::currentDateTime()).size());
        };
        RecordCost c;
        // Each cost is the difference between two records that differ in one entry. A relation
        // needs two persons, so both records for it hold two and their cost cancels out.
        c.base = length(0, false);
        c.person = length(1, false) - c.base;
        c.relation = length(2, true) - length(2, false);
        return c;
    }();
    return cost;
}

// Takes the first free-standing group of three or four digits: "12 MAR 1845" gives 1845, "BET 1840
// AND 1850" gives 1840. Day numbers are too short to match. Gives -1 when there is none.
int birthYear(const QString &date)
{
    static const QRegularExpression year(QStringLiteral("\\b(\\d{3,4})\\b"));
    const auto match = year.match(date);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Good for one run: the passes add to the members and nothing clears them. It keeps references to
// the document and options, and pointers to nodes inside the document, so both must outlive it.
class Importer
{
public:
    Importer(const Document &document, const ImportOptions &options) : m_doc(document), m_options(options) {}

    // The order of the passes matters. The links need the index, the circles need the parents, the
    // messages and memos need the names from describe, and the size check needs all texts, links
    // and relations.
    std::optional<ImportResult> run(QString *error)
    {
        index();
        if (m_people.empty()) {
            *error = QStringLiteral("the file holds no person (no INDI record)");
            return std::nullopt;
        }
        for (size_t i = 0; i < m_people.size(); ++i) {
            if (!report(0.1, i, error))
                return std::nullopt;
            // Must come before linkParents, which reads the birth years set here, and before
            // readAssociations, which copies the persons' IDs.
            describe(m_people[i]);
        }
        readFamilies();
        linkParents();
        breakCircles();
        linkSpouses();
        readAssociations();
        if (!fitsTheStore(error))
            return std::nullopt;
        // Without a folder no path can be resolved, so the persons stay without pictures and no
        // message is noted.
        if (!m_options.pictureFolder.isEmpty())
            for (size_t i = 0; i < m_people.size(); ++i) {
                if (!report(0.3, i, error))
                    return std::nullopt;
                readPicture(m_people[i]);
            }
        // Evaluated from left to right, so the layout starts only if the 0.5 mark was not refused.
        // place() sets no error of its own, hence the text here.
        if (!report(0.5, 0, error) || !place() || !report(0.8, 0, error)) {
            *error = QStringLiteral("the import was cancelled");
            return std::nullopt;
        }
        return finish();
    }

private:
    const Document &m_doc;
    const ImportOptions &m_options;
    // True when the header says that our own export wrote the file. Names are then taken as they
    // stand, memos get no added lines, and stored positions are read.
    bool m_ours = false;
    // Its order is fixed once index is done: m_personOf, the families and the parent and spouse
    // links all refer to persons by place in it.
    std::vector<Individual> m_people;
    std::vector<Family> m_families;
    QHash<QString, int> m_personOf, m_familyOf;
    QHash<QString, const Node *> m_notes, m_objects;
    // A relation with its stored position; without one, finish finds a place between the two
    // persons.
    std::vector<std::pair<Relation, std::optional<QPointF>>> m_relations;
    // Runs parallel to m_people: entry i is the centre of person i.
    std::vector<QPointF> m_positions;
    QStringList m_skipped;
    Config m_config;
    // Scratch space for familiesOf, one flag for each family. All flags are zero between calls.
    std::vector<char> m_mark;
    // A failure is kept as well, with no picture and the reason, so a bad file is tried only once
    // however many persons name it.
    struct LoadedPicture
    {
        TexturePtr picture;
        QString problem;
    };
    QHash<QString, LoadedPicture> m_pictures; // by resolved path

    // The import's own share of the progress runs from readShare to 1; at(0.1) is a tenth into it,
    // plus a step through the persons from there to the next mark. False once stopped.
    bool report(double mark, size_t person, QString *error) const
    {
        // Person 0 passes this test, so a call with 0 reports each time, and the loops over
        // persons report on every 1024th.
        if (!m_options.progress || person % 1024 != 0)
            return true;
        // The whole loop covers 0.2, the distance to the next mark: the loop at 0.1 runs towards
        // 0.3, the one at 0.3 towards 0.5.
        const double step = 0.2 * double(person) / double(std::max<size_t>(1, m_people.size()));
        if (m_options.progress(at(mark + step)))
            return true;
        *error = QStringLiteral("the import was cancelled");
        return false;
    }

    // The whole import's progress at a mark of its own share.
    double at(double mark) const
    {
        // With a readShare of 0.3, the mark 0.5 becomes 0.3 + 0.7 * 0.5 = 0.65. The min keeps
        // rounding from passing 1.
        return std::min(m_options.readShare + (1 - m_options.readShare) * mark, 1.0);
    }

    void skip(int line, const QString &what) { m_skipped << QStringLiteral("line %1: %2").arg(line).arg(what); }

    // Sorts the level-0 records by kind before any pointer is followed, so a record may refer to
    // one that stands later in the file.
    void index()
    {
        m_skipped = m_doc.skipped;
        m_config.Mode = DiagramMode::FamilyTree;
        m_config.Title = m_options.title;
        // One table for all kinds of record, so a family cannot take an id that a person already
        // has. The first user of an id keeps it.
        QHash<QString, int> seen;
        for (const Node &record : m_doc.records) {
            if (record.tag == QLatin1String("HEAD")) {
                // In our own files the title stored in the header replaces the one given in the
                // options.
                m_ours = record.childValue(u"SOUR") == QStringView(Tags::kSource);
                if (m_ours && record.child(Tags::kTitle))
                    m_config.Title = record.childValue(Tags::kTitle);
                continue;
            }
            if (!record.xref.isEmpty()) {
                if (const auto it = seen.constFind(record.xref); it != seen.cend()) {
                    skip(record.line, QStringLiteral("the id @%1@ is already used on line %2; this %3 record is skipped")
                                          .arg(record.xref, QString::number(*it), record.tag));
                    continue;
                }
                seen.insert(record.xref, record.line);
            }
            if (record.tag == QLatin1String("INDI")) {
                // A person without an id is still imported, but no pointer can reach them. The
                // same holds for families below.
                if (!record.xref.isEmpty())
                    m_personOf.insert(record.xref, int(m_people.size()));
                Individual someone;
                someone.node = &record;
                m_people.push_back(std::move(someone));
            } else if (record.tag == QLatin1String("FAM")) {
                if (!record.xref.isEmpty())
                    m_familyOf.insert(record.xref, int(m_families.size()));
                m_families.push_back(Family{&record, -1, -1, {}});
            } else if (record.tag == QLatin1String("NOTE") || record.tag == QLatin1String("SNOTE")) {
                m_notes.insert(record.xref, &record);
            } else if (record.tag == QLatin1String("OBJE")) {
                m_objects.insert(record.xref, &record);
            }
        }
    }

    // The person a pointer names, or -1 after noting a dangling one.
    int personAt(const Node &line)
    {
        const QString id = line.pointer();
        if (id.isEmpty()) {
            // "@VOID@" says on purpose that there is nobody, so it is passed over without a
            // message. pointer() gives an empty text for it too, which is why the raw value is
            // compared.
            if (line.value != QLatin1String("@VOID@"))
                skip(line.line, QStringLiteral("%1 \"%2\" is not a pointer to a person; the link is left out")
                                    .arg(line.tag, line.value));
            return -1;
        }
        const auto it = m_personOf.constFind(id);
        if (it == m_personOf.cend()) {
            skip(line.line, QStringLiteral("@%1@ names no person; the link is left out").arg(id));
            return -1;
        }
        return *it;
    }

    // Works as personAt does, but one message covers both a value that is no pointer and an id
    // that no family has.
    int familyAt(const Node &line)
    {
        const QString id = line.pointer();
        const auto it = m_familyOf.constFind(id);
        if (id.isEmpty() || it == m_familyOf.cend()) {
            if (line.value != QLatin1String("@VOID@"))
                skip(line.line, QStringLiteral("%1 names no family; the link is left out").arg(line.value));
            return -1;
        }
        return *it;
    }

    // The text stands either in the line itself or in a record that the line points to. A pointer
    // to nothing is noted and gives an empty text.
    QString noteText(const Node &note)
    {
        if (const QString id = note.pointer(); !id.isEmpty()) {
            if (const Node *record = m_notes.value(id))
                return record->value;
            skip(note.line, QStringLiteral("@%1@ names no note; it is left out").arg(id));
            return {};
        }
        return note.value;
    }

    // Joins whichever of date and place are present, as in "3 MAY 1870, Bergen". With neither the
    // result is empty, and describe adds no line.
    static QString event(const Node &person, QStringView tag)
    {
        const Node *e = person.child(tag);
        if (!e)
            return {};
        QStringList parts;
        for (QStringView part : {QStringView(u"DATE"), QStringView(u"PLAC")})
            if (const QString value = e->childValue(part).simplified(); !value.isEmpty())
                parts << value;
        return parts.join(QStringLiteral(", "));
    }

    // Builds the memo in a fixed order: birth, death, then the notes in file order. linkSpouses
    // later adds its line at the end.
    void describe(Individual &someone)
    {
        const Node &node = *someone.node;
        Person &p = someone.person;
        p.init(m_config.DefaultTemplate);
        if (const Node *name = node.child(u"NAME")) {
            p.Name = m_ours ? name->value.simplified() : PersonName(name->value);
            // A NICK below the name wins; one directly below the person is the fallback.
            p.Nickname = name->childValue(u"NICK").simplified();
        }
        if (p.Nickname.isEmpty())
            p.Nickname = node.childValue(u"NICK").simplified();

        QStringList memo, notes;
        // Our export writes the whole memo as a note, so making these lines again would repeat
        // them with each export and import.
        if (!m_ours) {
            if (const QString born = event(node, u"BIRT"); !born.isEmpty())
                memo << m_options.labels.born.arg(born);
            if (const QString died = event(node, u"DEAT"); !died.isEmpty())
                memo << m_options.labels.died.arg(died);
        }
        for (const Node &c : node.children)
            if (c.tag == QLatin1String("NOTE") || c.tag == QLatin1String("SNOTE"))
                notes << noteText(c);
        p.Memo = memo.join(QLatin1Char('\n'));
        if (!notes.isEmpty())
            p.Memo += (p.Memo.isEmpty() ? QString() : QStringLiteral("\n")) + notes.join(QLatin1Char('\n'));
        if (const Node *birth = node.child(u"BIRT"))
            someone.birthOrder = birthYear(birth->childValue(u"DATE"));
        if (m_ours)
            someone.position = readPosition(node);
    }

    // A tree whose record would pass the store's limit is refused before its pictures, layout and
    // text are made, saying how many such persons fit. The count is a lower bound of the record's
    // length (texts as if nothing were escaped, positions at 0), so a tree that fits is never
    // refused here; the save refuses the rest.
    bool fitsTheStore(QString *error) const
    {
        // QString sizes count UTF-16 units, which is never more than the UTF-8 bytes they turn
        // into. That keeps the sum a lower bound.
        const RecordCost &cost = MinimalRecordCost();
        qint64 length = cost.base;
        for (const Individual &someone : m_people) {
            const Person &p = someone.person;
            length += cost.person + p.Name.size() + p.Nickname.size() + p.Memo.size();
            // The minimal person was measured with empty links, so each link that is set adds the
            // length of the ID it will hold.
            for (int link : {someone.father, someone.mother, someone.spouse})
                if (link >= 0)
                    length += m_people[size_t(link)].person.ID.size();
        }
        for (const auto &[relation, position] : m_relations)
            length += cost.relation + relation.Name.size();
        const qint64 limit = m_options.recordLimitBytes;
        if (length <= limit)
            return true;
        const qint64 persons = qint64(m_people.size());
        // Scales the number of persons by the room left after the fixed part. With a base of 100,
        // a limit of 1000 and 6 persons making 1900, it is 900 * 6 / 1800 = 3.
        const qint64 fitting = (limit - cost.base) * persons / std::max<qint64>(1, length - cost.base);
        // Hands the two numbers to the caller apart from the message text; refusal may be null.
        if (m_options.refusal)
            *m_options.refusal = {persons, fitting};
        *error = QStringLiteral("the family tree of %L1 persons is too large to be stored: a diagram holds at "
                                "most about %L2 persons like these")
                     .arg(persons)
                     .arg(fitting);
        return false;
    }

    // Takes the first picture that loads and stops there. Each one that fails before it is noted,
    // and the search goes on with the next FILE or OBJE line.
    void readPicture(Individual &someone)
    {
        for (const Node &c : someone.node->children) {
            if (c.tag != QLatin1String("OBJE"))
                continue;
            // The OBJE line either holds its FILE lines itself or points to a record that does.
            const Node *object = &c;
            if (const QString id = c.pointer(); !id.isEmpty()) {
                object = m_objects.value(id);
                if (!object) {
                    skip(c.line, QStringLiteral("@%1@ names no picture; it is left out").arg(id));
                    continue;
                }
            }
            for (const Node &file : object->children) {
                if (file.tag != QLatin1String("FILE") || file.value.trimmed().isEmpty())
                    continue;
                const QString path = GedcomPictures::Resolve(m_options.pictureFolder, file.value);
                if (path.isEmpty()) {
                    skip(file.line, QStringLiteral("the picture \"%1\" is not beside the file; it is left out")
                                        .arg(file.value));
                    continue;
                }
                // Many persons may name one file: it is decoded once and its picture shared.
                auto known = m_pictures.find(path);
                if (known == m_pictures.end()) {
                    LoadedPicture loaded;
                    loaded.picture = GedcomPictures::LoadNodePicture(path, m_config.AdjustImageSize(), &loaded.problem);
                    known = m_pictures.insert(path, std::move(loaded));
                }
                // The decoding is shared, but the message is not: each person who names a bad file
                // gets one with their own line.
                if (known->picture) {
                    someone.person.Picture = known->picture;
                    return;
                }
                skip(file.line, QStringLiteral("the picture \"%1\" cannot be read (%2); it is left out")
                                    .arg(file.value, known->problem));
            }
        }
    }

    // Turns the pointers of each family into indexes. Must run before the parents and spouses are
    // linked.
    void readFamilies()
    {
        for (Family &family : m_families) {
            for (const Node &c : family.node->children) {
                // The first husband or wife who can be found counts. A dangling pointer leaves -1,
                // so a later line of the same kind still gets its chance.
                if (c.tag == QLatin1String("HUSB") && family.husband < 0)
                    family.husband = personAt(c);
                else if (c.tag == QLatin1String("WIFE") && family.wife < 0)
                    family.wife = personAt(c);
                else if (c.tag == QLatin1String("CHIL"))
                    if (const int child = personAt(c); child >= 0)
                        family.children.push_back(child);
            }
            // Left in, such a family would make one person both father and mother of its children.
            if (family.wife >= 0 && family.wife == family.husband) {
                skip(family.node->line, QStringLiteral("the family names the same person as husband and wife; "
                                                       "the wife is left out"));
                family.wife = -1;
            }
        }
    }

    // The families a person names with the tag (FAMC, FAMS) first, then the others that name them,
    // in file order. Each once: hostile files may repeat one a million times.
    std::vector<int> familiesOf(int person, QStringView tag, const std::vector<std::vector<int>> &naming)
    {
        std::vector<int> list;
        // Sets up the flags on the first call; later calls leave them as they are.
        m_mark.resize(m_families.size(), 0);
        auto add = [&](int f) {
            if (!m_mark[f]) {
                m_mark[f] = 1;
                list.push_back(f);
            }
        };
        for (const Node &c : m_people[person].node->children)
            if (c.tag == tag)
                if (const int f = familyAt(c); f >= 0)
                    add(f);
        for (int f : naming[person])
            add(f);
        // Clears only the flags that were set, so the cost of a call follows the length of its
        // list and not the number of families.
        for (int f : list)
            m_mark[f] = 0;
        return list;
    }

    void linkParents()
    {
        // Siblings by birth year where known; one without a year follows the one before it.
        std::vector<std::vector<int>> childIn(m_people.size());
        // The sort key of each person in each family that lists them. The key also tells whether a
        // repeated CHIL line was seen already.
        std::vector<QHash<int, long long>> orderIn(m_people.size());
        for (size_t f = 0; f < m_families.size(); ++f) {
            long long year = 0, place = 0;
            for (int c : m_families[f].children) {
                // birthOrder must still be the year here. The second loop overwrites it, so it may
                // start only when this one has gone through all families.
                if (m_people[c].birthOrder > 0)
                    year = m_people[c].birthOrder;
                if (!orderIn[c].contains(int(f))) {
                    childIn[c].push_back(int(f));
                    // The year decides, then the place in the family. Children born 1850, unknown
                    // and 1845 get 1850000000, 1850000001 and 1845000002, so the third comes first
                    // and the second stays behind the first. Before any known year the key is the
                    // place alone.
                    orderIn[c].insert(int(f), year * 1000000 + place);
                }
                ++place;
            }
        }
        for (int c = 0; c < int(m_people.size()); ++c) {
            // A person has room for one pair of parents, so the first family that offers at least
            // one is taken and the others are passed over.
            for (int f : familiesOf(c, u"FAMC", childIn)) {
                const Family &family = m_families[f];
                // Somebody listed as both child and parent of a family does not become their own
                // parent.
                const int father = family.husband != c ? family.husband : -1;
                const int mother = family.wife != c ? family.wife : -1;
                if (father < 0 && mother < 0)
                    continue;
                Individual &child = m_people[c];
                child.father = father;
                child.mother = mother;
                // A family named only by the person's own FAMC line has no key for them; the
                // largest value puts them behind the siblings it does list.
                child.birthOrder = orderIn[c].value(f, std::numeric_limits<long long>::max());
                break;
            }
        }
    }

    // A person who is their own ancestor: the parent link that closes the circle is left out.
    void breakCircles()
    {
        // Slot 0 is the father and slot 1 the mother, in the same order of persons as m_people, so
        // the answer can be applied by index.
        std::vector<std::array<int, 2>> parents;
        for (const Individual &someone : m_people)
            parents.push_back({someone.father, someone.mother});
        for (const auto &[child, slot] : BreakParentCircles(parents)) {
            Individual &someone = m_people[child];
            // A reference, so that clearing it below changes the person. The message reads the
            // parent's name first, while the index still stands.
            int &parent = slot == 0 ? someone.father : someone.mother;
            skip(someone.node->line,
                 QStringLiteral("\"%1\" would be their own ancestor; the link to their %2 \"%3\" is left out")
                     .arg(someone.person.Name, slot == 0 ? QStringLiteral("father") : QStringLiteral("mother"),
                          m_people[parent].person.Name));
            parent = -1;
        }
    }

    // The first partner becomes the spouse and the others are named in the memo. With families to
    // B and then C, A gets B as spouse and C in the memo, while C may still have A as spouse: the
    // links need not be mutual.
    void linkSpouses()
    {
        std::vector<std::vector<int>> spouseIn(m_people.size());
        for (size_t f = 0; f < m_families.size(); ++f)
            for (int s : {m_families[f].husband, m_families[f].wife})
                if (s >= 0)
                    spouseIn[s].push_back(int(f));
        for (int p = 0; p < int(m_people.size()); ++p) {
            QStringList others;
            std::vector<int> partners;
            QSet<int> known;
            for (int f : familiesOf(p, u"FAMS", spouseIn)) {
                const Family &family = m_families[f];
                // Stays -1 when a FAMS line names a family that does not list this person, or when
                // the family has only one partner.
                int other = -1;
                if (family.husband == p)
                    other = family.wife;
                else if (family.wife == p)
                    other = family.husband;
                // A couple may appear in several families; the partner counts once, or the memo
                // would repeat the name.
                if (other < 0 || known.contains(other))
                    continue;
                known.insert(other);
                partners.push_back(other);
                if (partners.size() > 1)
                    others << m_people[other].person.Name;
            }
            Individual &someone = m_people[p];
            if (!partners.empty())
                someone.spouse = partners.front();
            // Our own files carry the memo whole, with these lines already in it.
            if (!others.isEmpty() && !m_ours)
                someone.person.Memo += (someone.person.Memo.isEmpty() ? QString() : QStringLiteral("\n")) +
                                       m_options.labels.alsoMarried.arg(others.join(QStringLiteral(", ")));
        }
    }

    // Each ASSO line gives a relation of its own, so two persons who name each other are joined
    // twice.
    void readAssociations()
    {
        for (int p = 0; p < int(m_people.size()); ++p) {
            for (const Node &c : m_people[p].node->children) {
                if (c.tag != QLatin1String("ASSO"))
                    continue;
                const int other = personAt(c);
                if (other < 0)
                    continue;
                if (other == p) {
                    skip(c.line, QStringLiteral("the association names the person themself; it is left out"));
                    continue;
                }
                // RELA holds the label as text. Without it ROLE is used, where a PHRASE below it
                // is preferred to the role's own value.
                QString name = c.childValue(u"RELA").simplified();
                if (name.isEmpty())
                    if (const Node *role = c.child(u"ROLE"))
                        name = (role->child(u"PHRASE") ? role->childValue(u"PHRASE") : role->value).simplified();
                Relation relation;
                relation.init();
                // A label alone: the file brings no picture for it, and an empty picture box would
                // stand in the way of its lines.
                relation.DisplayType = RelationDisplayType::StringHorizontal;
                relation.Name = name;
                relation.Persons = {RelationPerson{m_people[p].person.ID, ArrowType::Nothing},
                                    RelationPerson{m_people[other].person.ID, ArrowType::Nothing}};
                m_relations.push_back({std::move(relation), m_ours ? readPosition(c) : std::nullopt});
            }
        }
    }

    // False when stopped.
    bool place()
    {
        // Stored positions are used only when every person has one. A single gap means a new
        // layout for all, since the layout does not take fixed places.
        const bool restored = std::all_of(m_people.begin(), m_people.end(),
                                          [](const Individual &someone) { return someone.position.has_value(); });
        if (restored) {
            for (const Individual &someone : m_people)
                m_positions.push_back(*someone.position);
            return true;
        }
        std::vector<TreeLayoutNode> nodes(m_people.size());
        for (size_t i = 0; i < m_people.size(); ++i) {
            nodes[i].father = m_people[i].father;
            nodes[i].mother = m_people[i].mother;
            nodes[i].spouse = m_people[i].spouse;
            nodes[i].size = PersonNodeSize(m_people[i].person);
            nodes[i].birthOrder = m_people[i].birthOrder;
        }
        TreeLayoutOptions layout;
        bool stopped = false;
        if (m_options.progress)
            layout.progress = [&](double done) {
                // Maps the layout's own 0 to 1 onto the marks 0.5 to 0.8. After one refusal the
                // callback is not asked again and the answer stays false.
                stopped = stopped || !m_options.progress(at(0.5 + 0.3 * done));
                return !stopped;
            };
        m_positions = LayOutFamilyTree(nodes, layout);
        if (stopped)
            return false;
        // The editor opens on the middle of the canvas; a wide tree can have only space there, so
        // the person nearest the middle is moved to it (the canvas grows to hold the rest).
        size_t nearest = 0;
        // Squared distances order the same way as distances, so no root is needed.
        for (size_t i = 1; i < m_positions.size(); ++i)
            if (QPointF::dotProduct(m_positions[i], m_positions[i]) <
                QPointF::dotProduct(m_positions[nearest], m_positions[nearest]))
                nearest = i;
        // A copy on purpose: the loop also moves the nearest person to zero, and a reference would
        // change there and leave the rest unmoved.
        const QPointF shift = m_positions[nearest];
        for (QPointF &p : m_positions)
            p -= shift;
        return true;
    }

    // Last step, and the only one that makes output: links become IDs, and persons and relations
    // become stored records with their positions.
    std::optional<ImportResult> finish()
    {
        ImportResult result;
        QRectF bounds;
        for (size_t i = 0; i < m_people.size(); ++i) {
            Individual &someone = m_people[i];
            auto id = [&](int k) { return k >= 0 ? m_people[k].person.ID : QString(); };
            someone.person.FatherID = id(someone.father);
            someone.person.MotherID = id(someone.mother);
            someone.person.SpouseID = id(someone.spouse);
            const QPointF at = m_positions[i];
            const QSizeF size = PersonNodeSize(someone.person);
            // Positions are centres, so the corner lies half a size up and to the left: a node of
            // 80 by 40 at (100, 50) starts at (60, 30).
            bounds |= QRectF(at - QPointF(size.width() / 2, size.height() / 2), size);
            result.diagram.Persons.push_back(JsonHelper::ToMyPerson(someone.person, at));
        }
        // Relations name their persons by ID, while positions are kept by index; this leads from
        // one to the other.
        QHash<QString, int> indexOf;
        for (size_t i = 0; i < m_people.size(); ++i)
            indexOf.insert(m_people[i].person.ID, int(i));
        for (auto &[relation, position] : m_relations) {
            const int a = indexOf.value(relation.Persons[0].PersonID);
            const int b = indexOf.value(relation.Persons[1].PersonID);
            // A stored position wins over the computed one.
            const QPointF at = position.value_or(RelationPlace(m_positions[a], PersonNodeSize(m_people[a].person),
                                                               m_positions[b], PersonNodeSize(m_people[b].person)));
            bounds |= QRectF(at - QPointF(kRelationNodeSize.width() / 2, kRelationNodeSize.height() / 2),
                             kRelationNodeSize);
            result.diagram.Relations.push_back(JsonHelper::ToMyRelation(relation, at));
        }
        // Needs the bounds of all nodes, and must come before the config is converted, or the
        // grown canvas would not reach the result.
        GrowCanvas(m_config, bounds);
        result.diagram.Config = JsonHelper::ToMyConfig(m_config);
        result.skipped = m_skipped;
        return result;
    }
};

} // namespace

std::optional<ImportResult> ImportDocument(const Document &document, const ImportOptions &options, QString *error)
{
    return Importer(document, options).run(error);
}

std::optional<FileImport> ImportFile(const QString &path, const MemoLabels &labels, QString *error,
                                     const Progress &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read \"%1\": %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Checked before readAll, so an overlarge file is refused without being loaded.
    if (file.size() > GedcomReader::kMaxFileBytes) {
        *error = QStringLiteral("the file is larger than %1 MB").arg(GedcomReader::kMaxFileBytes >> 20);
        return std::nullopt;
    }
    return ImportBytes(file.readAll(), path, labels, error, progress);
}

// The path is not opened here: it only gives the title and the folder in which pictures are looked
// for.
std::optional<FileImport> ImportBytes(const QByteArray &bytes, const QString &path, const MemoLabels &labels,
                                      QString *error, const Progress &progress, StoreRefusal *refusal)
{
    // Reading is about a third of the work; the diagram text takes the import's last fifth.
    constexpr double kReadShare = 0.3;
    auto document = GedcomReader::Read(bytes, error, progress, kReadShare);
    if (!document)
        return std::nullopt;
    ImportOptions options;
    options.progress = progress;
    options.readShare = kReadShare;
    options.refusal = refusal;
    options.pictureFolder = QFileInfo(path).absolutePath();
    options.title = QFileInfo(path).completeBaseName();
    options.labels = labels;
    auto imported = ImportDocument(*document, options, error);
    // The file's records are done with: the diagram text is written without them.
    document.reset();
    // Tested only after the document is gone. The pointers into it lived in the Importer, which
    // has ended by now, so none is left dangling.
    if (!imported)
        return std::nullopt;
    FileImport result;
    result.entry.Name = imported->diagram.Config.Title;
    // Drawn from the records in hand: from the text it would mean reading it all again.
    result.entry.Image = SketchPicture(imported->diagram);
    // The text is the last part of the import's own share, after the records are made (0.8 of it).
    constexpr double kTextFrom = kReadShare + (1 - kReadShare) * 0.85;
    // The text starts at 0.3 + 0.7 * 0.85 = 0.895 of the whole and runs to 1. Without a progress
    // callback the answer is always to go on.
    auto utf8 = DiagramText::WriteUtf8(imported->diagram, [&](double done) {
        return !progress || progress(kTextFrom + (1 - kTextFrom) * done);
    });
    if (!utf8) {
        *error = QStringLiteral("the import was cancelled");
        return std::nullopt;
    }
    // Must be moved out before imported is reset below, which would take the messages with it.
    result.skipped = std::move(imported->skipped);
    // The records go first: they, the UTF-8 and its UTF-16 copy are never held at once.
    imported.reset();
    result.entry.DiagramJson = QString::fromUtf8(QByteArrayView(utf8->data(), qsizetype(utf8->size())));
    return result;
}

} // namespace relmap::gedcom
