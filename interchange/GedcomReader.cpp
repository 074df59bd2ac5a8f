/*
 * Turns the bytes of a GEDCOM file into a tree of nodes and offers small lookups on that tree.
 * Read has the bytes decoded into lines, splits each line with parseLine, and hangs the result
 * under the latest node one level up. A stack of pointers to the currently open nodes carries the
 * nesting from line to line. Damage inside a record costs that record only and is noted in the
 * skipped list, while a wrong first line, a failed decoding or a cancel ends the whole read with
 * an error. LooksLikeGedcom is a cheap test of the first bytes that does no decoding.
 */
#include "interchange/GedcomReader.h"

#include <QSet>

#include <utility>

namespace relmap::gedcom {

// Searches direct children only and returns the first match in file order, or null. The pointer
// leads into children, so it lasts only while that list is unchanged.
const Node *Node::child(QStringView childTag) const
{
    for (const Node &c : children)
        if (c.tag == childTag)
            return &c;
    return nullptr;
}

// An absent child and a child with an empty value both give an empty string; use child() to tell
// them apart.
QString Node::childValue(QStringView childTag) const
{
    const Node *c = child(childTag);
    return c ? c->value : QString();
}

// "@I1@" gives "I1", the same bare form parseLine stores in xref, so the two can be compared.
// Plain text and "@VOID@", GEDCOM's pointer to nothing, give an empty string.
QString Node::pointer() const
{
    if (value.size() < 3 || !value.startsWith(QLatin1Char('@')) || !value.endsWith(QLatin1Char('@')))
        return {};
    const QString id = value.mid(1, value.size() - 2);
    if (id.contains(QLatin1Char('@')) || id == QLatin1String("VOID"))
        return {};
    return id;
}

namespace {

// One line split into its parts. Read reuses a single object for all lines, so after a parse error
// some fields may still hold the previous line's values.
struct ParsedLine
{
    int level = 0;
    QString xref;
    QString tag;
    QString value;
};

bool isSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Empty error for a good line.
QString parseLine(const QString &text, ParsedLine *line)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isSpace(text[i]))
        ++i;
    const qsizetype levelStart = i;
    // isDigit() also accepts digits of other scripts, so the range check keeps the level to ASCII.
    while (i < n && text[i].isDigit() && text[i].unicode() < 0x80)
        ++i;
    if (i == levelStart)
        return QStringLiteral("the line does not begin with a level number");
    // Two digits cap the level at 99, which also bounds how deep the tree can nest.
    if (i - levelStart > 2)
        return QStringLiteral("the level number is too large");
    line->level = text.mid(levelStart, i - levelStart).toInt();
    if (i == n || !isSpace(text[i]))
        return QStringLiteral("the level number is not followed by a space");
    while (i < n && isSpace(text[i]))
        ++i;
    line->xref.clear();
    if (i < n && text[i] == QLatin1Char('@')) {
        const qsizetype close = text.indexOf(QLatin1Char('@'), i + 1);
        if (close < 0 || close == i + 1)
            return QStringLiteral("the cross-reference id is not closed");
        line->xref = text.mid(i + 1, close - i - 1);
        i = close + 1;
        if (i == n || !isSpace(text[i]))
            return QStringLiteral("the cross-reference id is not followed by a tag");
        while (i < n && isSpace(text[i]))
            ++i;
    }
    const qsizetype tagStart = i;
    while (i < n && !isSpace(text[i]))
        ++i;
    if (i == tagStart)
        return QStringLiteral("the line has no tag");
    line->tag = text.mid(tagStart, i - tagStart);
    // One delimiter; whatever follows it is the value, spaces included.
    line->value = i < n ? text.mid(i + 1) : QString();
    // A leading "@@" stands for one literal at sign: "@@home" is stored as "@home".
    if (line->value.startsWith(QLatin1String("@@")))
        line->value.remove(0, 1);
    return {};
}

QString describe(const Node &record)
{
    return record.xref.isEmpty() ? QStringLiteral("%1 record").arg(record.tag)
                                 : QStringLiteral("%1 record @%2@").arg(record.tag, record.xref);
}

} // namespace

bool GedcomReader::LooksLikeGedcom(const QByteArray &bytes)
{
    // The same six characters are tried as single bytes and as UTF-16 in both byte orders, so a
    // UTF-16 file is recognised even without a byte order mark.
    const QByteArray head("0 HEAD");
    QByteArray little, big;
    for (const char c : head) {
        little += c;
        little += '\0';
        big += '\0';
        big += c;
    }
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    else if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF"))
        view = view.sliced(2);
    while (view.startsWith(" ") || view.startsWith("\t"))
        view = view.sliced(1);
    // The character after "0 HEAD" must end the tag; in UTF-16 it is the first byte (little end) or
    // the second (big end) of the next unit.
    const std::pair<QByteArray, int> forms[] = {{head, 0}, {little, 0}, {big, 1}};
    for (const auto &[form, at] : forms) {
        if (!view.startsWith(form))
            continue;
        const QByteArrayView rest = view.sliced(form.size());
        // Input that stops right after the tag counts as ended by a newline.
        const char next = rest.size() > at ? rest[at] : '\n';
        return next == '\n' || next == '\r' || next == ' ';
    }
    return false;
}

std::optional<Document> GedcomReader::Read(const QByteArray &bytes, QString *error, const Progress &progress,
                                           double share)
{
    if (bytes.size() > kMaxFileBytes) {
        *error = QStringLiteral("the file is larger than %1 MB").arg(kMaxFileBytes >> 20);
        return std::nullopt;
    }
    // Decoding is about a third of the reading.
    const double decodeShare = share / 3;
    // Decoding reports 0 to 1, scaled here to the first third of share: with a share of 0.3 it
    // covers 0 to 0.1, and the parsing below covers 0.1 to 0.3.
    auto decoded = DecodeLines(
        bytes, kMaxLineBytes, error,
        progress ? std::function<bool(double)>([&](double done) { return progress(decodeShare * done); })
                 : std::function<bool(double)>());
    if (!decoded)
        return std::nullopt;

    Document document;
    document.charset = decoded->charset;
    std::vector<Node *> open; // open[k]: the latest node at level k of the current record
    bool damaged = false;
    QString damage;
    // Ends the current record, dropping it if it was damaged. The pointers in open are cleared as
    // well, since removing or adding a record can leave them dangling.
    auto closeRecord = [&] {
        if (damaged && !document.records.empty()) {
            // One arg() for all: an id from the file may itself hold "%1".
            document.skipped << QStringLiteral("line %1; the %2 (line %3) is skipped")
                                    .arg(damage, describe(document.records.back()),
                                         QString::number(document.records.back().line));
            document.records.pop_back();
        }
        damaged = false;
        open.clear();
    };

    ParsedLine parsed;
    // A file has a few dozen tags over its million lines: each node shares its tag's one copy.
    QSet<QString> tags;
    auto shared = [&](const QString &tag) {
        const auto known = tags.constFind(tag);
        return known != tags.cend() ? *known : *tags.insert(tag);
    };
    bool first = true;
    const qsizetype lineCount = decoded->lines.size();
    for (qsizetype index = 0; index < lineCount; ++index) {
        // Progress is asked once every 4096 lines, starting with the first; a false answer cancels
        // the read.
        if (progress && index % 4096 == 0 &&
            !progress(decodeShare + (share - decodeShare) * double(index) / double(lineCount))) {
            *error = QStringLiteral("the import was cancelled");
            return std::nullopt;
        }
        // Each decoded line is let go once parsed, so the lines and the records are not both held whole.
        const QString text = std::exchange(decoded->lines[index], QString());
        // Counted from 1 and before blank lines are passed over, so messages match the file's own
        // numbering.
        const int number = int(index + 1);
        if (text.trimmed().isEmpty())
            continue;
        const QString problem = parseLine(text, &parsed);
        parsed.tag = shared(parsed.tag);
        // The first line that is not blank must be a good level 0 HEAD; anything else refuses the
        // whole file.
        if (first) {
            if (!problem.isEmpty() || parsed.level != 0 || parsed.tag != QLatin1String("HEAD")) {
                *error = QStringLiteral("line %1: this is not a GEDCOM file: it does not begin with \"0 HEAD\"")
                             .arg(number);
                return std::nullopt;
            }
            first = false;
        }
        if (problem.isEmpty() && parsed.level == 0) {
            closeRecord();
            document.records.push_back(Node{parsed.xref, parsed.tag, parsed.value, number, {}});
            open.push_back(&document.records.back());
            continue;
        }
        // After damage, everything up to the next good level 0 line is passed over, so a record
        // yields one message however many bad lines it has.
        if (damaged || open.empty())
            continue;
        // A line may go at most one level deeper than the last open node. After a level 1 node
        // open holds two entries, so level 2 is accepted and level 3 damages the record.
        if (!problem.isEmpty() || parsed.level > int(open.size())) {
            damaged = true;
            damage = QStringLiteral("%1: %2").arg(number).arg(
                problem.isEmpty() ? QStringLiteral("level %1 follows level %2").arg(parsed.level).arg(open.size() - 1)
                                  : problem);
            continue;
        }
        // Keeps only the ancestors, levels 0 to level - 1, so the last entry is the parent. This
        // has to come before the push_back below, which may move earlier siblings in memory; no
        // pointer to them is left in open by then. The level is at least 1 here, so open is never
        // empty.
        open.resize(parsed.level);
        Node *parent = open.back();
        // Continuation lines extend the parent's value and make no node: "1 NOTE a" followed by "2
        // CONT b" gives "a", a newline and "b", while CONC gives "ab". They are not put on open
        // either, so nothing can nest below them.
        if (parsed.tag == QLatin1String("CONT") || parsed.tag == QLatin1String("CONC")) {
            if (parsed.tag == QLatin1String("CONT"))
                parent->value += QLatin1Char('\n');
            parent->value += parsed.value;
            continue;
        }
        parent->children.push_back(Node{parsed.xref, parsed.tag, parsed.value, number, {}});
        open.push_back(&parent->children.back());
    }
    // No level 0 line follows the last record, so it is closed here; otherwise damage in it would
    // go unnoticed.
    closeRecord();
    // Still set only when every line was blank or there were none.
    if (first) {
        *error = QStringLiteral("line 1: this is not a GEDCOM file: it is empty");
        return std::nullopt;
    }
    return document;
}

} // namespace relmap::gedcom
