/*
 * Turns a diagram into GEDCOM text with a list of picture files, and writes both to disk. GEDCOM
 * ties relatives together through family records, while the diagram's persons name father, mother
 * and spouse directly, so the families are worked out first and the lines written after. Persons
 * and families are handled by index, with -1 for none, and the same indices become the ids in the
 * text. What cannot be expressed is gathered as messages and does not stop the export.
 */
#include "interchange/GedcomExport.h"

#include "interchange/GedcomNames.h"
#include "model/DiagramText.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <map>

namespace relmap::gedcom {

namespace {

// Values longer than this go on CONC lines, to stay well inside the 255 characters of a line.
constexpr qsizetype kPieceLength = 200;

// Collects the output line by line. GEDCOM nests by level number alone, so a line belongs to the
// nearest line above it with a lower level, and callers must write a parent right before its
// details.
class Lines
{
public:
    // Does not go through add, which would double the leading at sign and turn the pointer into
    // plain text.
    void pointer(int level, const QString &tag, const QString &id)
    {
        m_text += QStringLiteral("%1 %2 @%3@\n").arg(level).arg(tag, id);
    }

    void record(const QString &id, const QString &tag) { m_text += QStringLiteral("0 @%1@ %2\n").arg(id, tag); }

    // A text value; line breaks become CONT lines and long lines CONC lines.
    void text(int level, const QString &tag, QString value)
    {
        // CR LF has to go first; replacing the lone CR first would make two line breaks out of
        // one.
        value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QStringList paragraphs = value.split(QLatin1Char('\n'));
        for (qsizetype p = 0; p < paragraphs.size(); ++p) {
            const QString &line = paragraphs[p];
            qsizetype start = 0;
            bool first = true;
            // The body runs at least once, so an empty value still writes its tag and an empty
            // paragraph its CONT line. 450 characters without a space go out as 200, 200 and 50.
            do {
                qsizetype end = std::min(line.size(), start + kPieceLength);
                // Never between the halves of a surrogate pair, and not at a space where it can be
                // helped, as some readers trim the ends of lines.
                if (end < line.size()) {
                    // Steps back to a cut with no space on either side. With the only space at
                    // index 200 the cut moves from 200 to 199, and the space lands inside the next
                    // piece. If half the piece is searched in vain, the full length is used and
                    // only a surrogate pair is still kept whole.
                    qsizetype better = end;
                    while (better > start + kPieceLength / 2 &&
                           (line[better].isSpace() || line[better - 1].isSpace() || line[better].isLowSurrogate()))
                        --better;
                    end = better > start + kPieceLength / 2 ? better : end;
                    if (line[end].isLowSurrogate())
                        --end;
                }
                const QString piece = line.mid(start, end - start);
                // The first piece carries the tag itself, the first piece of a later paragraph
                // CONT, and the rest CONC. Both kinds of continuation sit one level below the tag,
                // not below each other.
                const QString lineTag = p == 0 && first ? tag : first ? QStringLiteral("CONT") : QStringLiteral("CONC");
                const int lineLevel = p == 0 && first ? level : level + 1;
                add(lineLevel, lineTag, piece);
                start = end;
                first = false;
            } while (start < line.size());
        }
    }

    // Moves the text out, so call it once, when all lines are written.
    QString take() { return std::move(m_text); }

private:
    QString m_text;

    void add(int level, const QString &tag, const QString &value)
    {
        m_text += QString::number(level) + QLatin1Char(' ') + tag;
        if (!value.isEmpty()) {
            m_text += QLatin1Char(' ');
            // A value that starts with an at sign would read as a pointer, so the sign is doubled:
            // "@home" becomes "@@home". This holds for CONT and CONC pieces too.
            if (value.startsWith(QLatin1Char('@')))
                m_text += QLatin1Char('@');
            m_text += value;
        }
        m_text += QLatin1Char('\n');
    }
};

// Nine significant digits are enough to get the same float back when the text is read.
QString number(float v) { return QString::number(double(v), 'g', 9); }

// Goes by the leading bytes of the picture, as nothing else here tells its format; null means
// neither PNG nor JPEG.
const char *pictureExtension(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpg";
    return nullptr;
}

// Members are indices into the diagram's persons. Either partner may be missing, and a couple
// without children has an empty list.
struct Family
{
    int husband = -1;
    int wife = -1;
    std::vector<int> children;
};

} // namespace

ExportResult WriteGedcom(const MyDiagram &diagram, const QString &title, const QString &pictureFolder)
{
    ExportResult result;
    const auto &persons = diagram.Persons;
    const int n = int(persons.size());
    // Persons without an ID cannot be pointed to, and of several with the same ID the first one is
    // meant. All of them are still written, since the output goes by index.
    QHash<QString, int> indexOf;
    for (int i = 0; i < n; ++i)
        if (!persons[i].ID.isEmpty() && !indexOf.contains(persons[i].ID))
            indexOf.insert(persons[i].ID, i);
    // Gives -1 for an empty ID, an unknown one, and a person who names themselves.
    auto at = [&](const QString &id, int self) {
        const int k = id.isEmpty() ? -1 : indexOf.value(id, -1);
        return k == self ? -1 : k;
    };

    // Families: first one per (father, mother) pair of the children, in the order children name them.
    std::vector<Family> families;
    // The key keeps the order and the gaps, so children of (3, 5) and of (3, -1) land in two
    // families.
    std::map<std::pair<int, int>, int> familyOfParents;
    std::vector<int> childOf(n, -1);
    std::vector<char> isFather(n, 0), isMother(n, 0);
    for (int c = 0; c < n; ++c) {
        const int father = at(persons[c].FatherID, c);
        int mother = at(persons[c].MotherID, c);
        // One person named as both parents is kept as the father only.
        if (mother == father)
            mother = -1;
        if (father < 0 && mother < 0)
            continue;
        auto [it, added] = familyOfParents.try_emplace({father, mother}, int(families.size()));
        if (added)
            families.push_back(Family{father, mother, {}});
        families[it->second].children.push_back(c);
        childOf[c] = it->second;
        if (father >= 0)
            isFather[father] = 1;
        if (mother >= 0)
            isMother[mother] = 1;
    }
    // Then one per spouse pair not already in one; a link counts when either side names the other.
    auto pairKey = [](int a, int b) { return std::pair(std::min(a, b), std::max(a, b)); };
    // The smaller index comes first in the key, so the pairs (5, 2) and (2, 5) meet in one entry.
    std::map<std::pair<int, int>, int> familyOfPair;
    for (size_t f = 0; f < families.size(); ++f)
        if (families[f].husband >= 0 && families[f].wife >= 0)
            familyOfPair.try_emplace(pairKey(families[f].husband, families[f].wife), int(f));
    for (int p = 0; p < n; ++p) {
        const int s = at(persons[p].SpouseID, p);
        // Also stops a couple who name each other from getting a second family when the loop
        // reaches the other partner.
        if (s < 0 || familyOfPair.count(pairKey(p, s)))
            continue;
        // The roles follow what the children say: if s is a father somewhere and nothing speaks
        // for p, s becomes the husband. With no hint at all it is p, the one whose link is met
        // first.
        const bool pIsHusband = isFather[p] || isMother[s] || !(isFather[s] || isMother[p]);
        familyOfPair.emplace(pairKey(p, s), int(families.size()));
        families.push_back(pIsHusband ? Family{p, s, {}} : Family{s, p, {}});
    }
    // Filled only after the last family is added. From here on the families must keep their order,
    // as these lists and childOf hold their indices.
    std::vector<std::vector<int>> spouseFamilies(n);
    for (size_t f = 0; f < families.size(); ++f)
        for (int s : {families[f].husband, families[f].wife})
            if (s >= 0)
                spouseFamilies[s].push_back(int(f));
    // The family with the person's own spouse comes first: our import takes that one as the spouse.
    for (int p = 0; p < n; ++p) {
        const int s = at(persons[p].SpouseID, p);
        auto &list = spouseFamilies[p];
        if (s < 0)
            continue;
        const auto own = std::find_if(list.begin(), list.end(), [&](int f) {
            return families[f].husband == s || families[f].wife == s;
        });
        // Brings the one family to the front and keeps the order of the others: 2, 4, 7 with 7 as
        // the own one becomes 7, 2, 4.
        if (own != list.end())
            std::rotate(list.begin(), own, own + 1);
    }

    // Relations between two persons hang under the first as associations.
    struct Association
    {
        int other;
        // Points into the diagram's own relations, which outlive this list.
        const MyRelation *relation;
    };
    std::vector<std::vector<Association>> associations(n);
    int leftOut = 0;
    for (const MyRelation &r : diagram.Relations) {
        const int a = r.Persons.size() == 2 ? at(r.Persons[0].PersonID, -1) : -1;
        // Passing a as self drops a relation that joins a person to themselves. Relations that
        // name an unknown person are counted as left out as well.
        const int b = r.Persons.size() == 2 ? at(r.Persons[1].PersonID, a) : -1;
        if (a < 0 || b < 0) {
            ++leftOut;
            continue;
        }
        associations[a].push_back({b, &r});
    }
    if (leftOut)
        result.skipped << QStringLiteral("%1 relation(s) that do not join exactly two persons are not written")
                              .arg(leftOut);
    if (!diagram.Groups.isEmpty())
        result.skipped << QStringLiteral("%1 group(s) are not written: GEDCOM has no groups").arg(diagram.Groups.size());

    // Made from the position, not from the person's own ID, which may be empty or repeated: index
    // 0 becomes I1.
    auto personId = [](int i) { return QStringLiteral("I%1").arg(i + 1); };
    auto familyId = [](int f) { return QStringLiteral("F%1").arg(f + 1); };

    Lines out;
    out.text(0, QStringLiteral("HEAD"), {});
    out.text(1, QStringLiteral("SOUR"), QString::fromUtf16(Tags::kSource));
    out.text(2, QStringLiteral("NAME"), QStringLiteral("relmap"));
    out.text(2, QStringLiteral("VERS"), QStringLiteral(RELMAP_VERSION));
    // The header points to a submitter record, so U1 must exist; it is written right after the
    // header.
    out.pointer(1, QStringLiteral("SUBM"), QStringLiteral("U1"));
    out.text(1, QStringLiteral("GEDC"), {});
    out.text(2, QStringLiteral("VERS"), QStringLiteral("5.5.1"));
    out.text(2, QStringLiteral("FORM"), QStringLiteral("LINEAGE-LINKED"));
    out.text(1, QStringLiteral("CHAR"), QStringLiteral("UTF-8"));
    out.text(1, QString::fromUtf16(Tags::kTitle), title);
    out.record(QStringLiteral("U1"), QStringLiteral("SUBM"));
    out.text(1, QStringLiteral("NAME"), QStringLiteral("relmap"));

    for (int i = 0; i < n; ++i) {
        const MyPerson &p = persons[i];
        out.record(personId(i), QStringLiteral("INDI"));
        out.text(1, QStringLiteral("NAME"), p.Name);
        if (!p.Nickname.isEmpty())
            out.text(2, QStringLiteral("NICK"), p.Nickname);
        // The diagram's parent links are the only hint used. Someone who is father in one place
        // and mother in another, or neither, gets no SEX line.
        if (isFather[i] != isMother[i])
            out.text(1, QStringLiteral("SEX"), isFather[i] ? QStringLiteral("M") : QStringLiteral("F"));
        if (!p.Memo.isEmpty())
            out.text(1, QStringLiteral("NOTE"), p.Memo);
        // FAMC and FAMS mirror the CHIL, HUSB and WIFE lines written further down; both sides come
        // from the same families and have to agree.
        if (childOf[i] >= 0)
            out.pointer(1, QStringLiteral("FAMC"), familyId(childOf[i]));
        for (int f : spouseFamilies[i])
            out.pointer(1, QStringLiteral("FAMS"), familyId(f));
        for (const Association &a : associations[i]) {
            out.pointer(1, QStringLiteral("ASSO"), personId(a.other));
            out.text(2, QStringLiteral("RELA"), a.relation->Name);
            out.text(2, QString::fromUtf16(Tags::kPosition),
                     number(a.relation->x) + QLatin1Char(' ') + number(a.relation->y));
        }
        if (!p.PictureBase64.isEmpty()) {
            // Strict decoding, so damaged Base64 gives no bytes at all and ends in the same
            // message as an unknown format.
            const auto bytes = QByteArray::fromBase64Encoding(p.PictureBase64.toLatin1(),
                                                              QByteArray::AbortOnBase64DecodingErrors);
            const char *extension = bytes ? pictureExtension(*bytes) : nullptr;
            if (extension) {
                // Relative to the folder of the GEDCOM file, with a forward slash, such as
                // "tree_media/I3.png"; ExportFile resolves it against that folder.
                const QString file = QStringLiteral("%1/%2.%3").arg(pictureFolder, personId(i), QLatin1String(extension));
                out.text(1, QStringLiteral("OBJE"), {});
                out.text(2, QStringLiteral("FILE"), file);
                out.text(3, QStringLiteral("FORM"), QLatin1String(extension));
                result.pictures.push_back({file, *bytes});
            } else {
                result.skipped << QStringLiteral("the picture of \"%1\" is not PNG or JPEG and is not written").arg(p.Name);
            }
        }
        out.text(1, QString::fromUtf16(Tags::kPosition), number(p.x) + QLatin1Char(' ') + number(p.y));
    }
    for (size_t f = 0; f < families.size(); ++f) {
        out.record(familyId(int(f)), QStringLiteral("FAM"));
        if (families[f].husband >= 0)
            out.pointer(1, QStringLiteral("HUSB"), personId(families[f].husband));
        if (families[f].wife >= 0)
            out.pointer(1, QStringLiteral("WIFE"), personId(families[f].wife));
        for (int c : families[f].children)
            out.pointer(1, QStringLiteral("CHIL"), personId(c));
    }
    out.text(0, QStringLiteral("TRLR"), {});
    // The byte-order mark lets DecodeLines settle on UTF-8 without looking at the header.
    result.text = QByteArray("\xEF\xBB\xBF") + out.take().toUtf8();
    return result;
}

// Checks come first, then the pictures, and the GEDCOM file last, so a failed picture leaves an
// existing GEDCOM file as it was. Pictures written before the failure stay on disk. skipped may be
// null and is filled only on success; error must point to a string.
bool ExportFile(const Diagram &entry, const QString &path, QStringList *skipped, QString *error)
{
    MyDiagram diagram;
    if (!DiagramText::Read(entry.DiagramJson, &diagram, error))
        return false;
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) {
        *error = QStringLiteral("the folder \"%1\" does not exist").arg(info.absolutePath());
        return false;
    }
    // Only the last suffix is dropped: "tree.v2.ged" gets the folder "tree.v2_media".
    const QString folder = info.completeBaseName() + QStringLiteral("_media");
    const QString title = diagram.Config.Title.isEmpty() ? entry.Name : diagram.Config.Title;
    const ExportResult result = WriteGedcom(diagram, title, folder);
    const QDir base = info.absoluteDir();
    if (!result.pictures.empty() && !base.mkpath(folder)) {
        *error = QStringLiteral("cannot make the folder \"%1\"").arg(base.filePath(folder));
        return false;
    }
    auto write = [&](const QString &file, const QByteArray &bytes) {
        // QSaveFile writes to a temporary file and replaces the target on commit, so a failed
        // write does not leave a half-written file under the final name.
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
            return true;
        *error = QStringLiteral("cannot write \"%1\": %2").arg(file, out.errorString());
        return false;
    };
    for (const PictureFile &picture : result.pictures)
        if (!write(base.filePath(picture.path), picture.bytes))
            return false;
    if (!write(info.absoluteFilePath(), result.text))
        return false;
    if (skipped)
        *skipped = result.skipped;
    return true;
}

} // namespace relmap::gedcom
