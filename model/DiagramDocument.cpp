/*
 * Keeps the open diagram's records in three tables, one for each kind, and carries them to and
 * from the diagram text. A table holds its rows in text order with two hashes, id to row number
 * and key to row number, so whatever changes the rows has to bring both hashes up to date. Keys
 * come from one counter shared by the three tables. The rows version moves when rows come or go,
 * but not when a record or a position is replaced. Saving turns rows into the text's own record
 * types and writes those; loading reads them, decodes their pictures ahead and appends row by row.
 */
#include "model/DiagramDocument.h"

#include "model/DecodedPictures.h"
#include "model/DiagramText.h"
#include "model/JsonHelper.h"

namespace relmap {

namespace {

// A picture that is there but gives no text would be stored as "no picture": fail the save instead.
bool encoded(const TexturePtr &picture, const QString &text, const QString &what, QString *error)
{
    // No picture with no text is the ordinary empty case and passes; only a picture without text
    // fails.
    if (picture && text.isEmpty()) {
        if (error)
            *error = QStringLiteral("The picture of %1 cannot be encoded.").arg(what);
        return false;
    }
    return true;
}

// The numbers are the places of the tables in m_tables. The order of that tuple, this function and
// tableOf have to change together.
template <typename Record> constexpr int kindIndex()
{
    if constexpr (std::is_same_v<Record, Person>)
        return 0;
    else if constexpr (std::is_same_v<Record, Relation>)
        return 1;
    else
        return 2;
}

} // namespace

template <typename Record> void DiagramDocument::Table<Record>::reindex()
{
    index.clear();
    byKey.clear();
    // Going front to back makes the first of two equal ids win: ids a, b, a give a at 0 and b at
    // 1, while byKey still gets all three rows. Empty ids stay out, which is why looking one up
    // gives -1.
    for (int i = 0; i < int(rows.size()); ++i) {
        if (const QString &id = rows[size_t(i)].record.ID; !id.isEmpty() && !index.contains(id))
            index.insert(id, i);
        byKey.insert(rows[size_t(i)].key, i);
    }
}

// The function is compiled for all three tables and has to return the same type for each. Group
// leaves the switch for the last return, so every path returns a value.
template <typename Self, typename Fn> decltype(auto) DiagramDocument::tableOf(Self &self, NodeKind kind, Fn &fn)
{
    switch (kind) {
    case NodeKind::Person:
        return fn(std::get<0>(self.m_tables));
    case NodeKind::Relation:
        return fn(std::get<1>(self.m_tables));
    case NodeKind::Group:
        break;
    }
    return fn(std::get<2>(self.m_tables));
}

int DiagramDocument::count(NodeKind kind) const
{
    return withTable(kind, [](const auto &t) { return int(t.rows.size()); });
}

int DiagramDocument::indexOf(NodeKind kind, const QString &id) const
{
    return withTable(kind, [&id](const auto &t) { return t.index.value(id, -1); });
}

const Person *DiagramDocument::person(const QString &id) const
{
    const int i = indexOf(NodeKind::Person, id);
    // This points into the row vector, so it must not be kept across a call that adds or removes
    // rows. setRecord changes the record it points at.
    return i < 0 ? nullptr : &persons()[size_t(i)].record;
}

const Relation *DiagramDocument::relation(const QString &id) const
{
    const int i = indexOf(NodeKind::Relation, id);
    return i < 0 ? nullptr : &relations()[size_t(i)].record;
}

const Group *DiagramDocument::group(const QString &id) const
{
    const int i = indexOf(NodeKind::Group, id);
    return i < 0 ? nullptr : &groups()[size_t(i)].record;
}

template <typename Record> const Record *DiagramDocument::byKey(RowKey key) const
{
    const auto &t = std::get<kindIndex<Record>()>(m_tables);
    const int i = t.byKey.value(key, -1);
    return i < 0 ? nullptr : &t.rows[size_t(i)].record;
}

const Person *DiagramDocument::personByKey(RowKey key) const
{
    return byKey<Person>(key);
}

const Relation *DiagramDocument::relationByKey(RowKey key) const
{
    return byKey<Relation>(key);
}

const Group *DiagramDocument::groupByKey(RowKey key) const
{
    return byKey<Group>(key);
}

std::optional<NodeRecord> DiagramDocument::record(NodeKind kind, const QString &id) const
{
    return withTable(kind, [&id](const auto &t) -> std::optional<NodeRecord> {
        const int i = t.index.value(id, -1);
        if (i < 0)
            return std::nullopt;
        // A copy of the record, which stays valid whatever happens to the rows afterwards.
        return NodeRecord(t.rows[size_t(i)].record);
    });
}

std::optional<QPointF> DiagramDocument::position(NodeKind kind, const QString &id) const
{
    return withTable(kind, [&id](const auto &t) -> std::optional<QPointF> {
        const int i = t.index.value(id, -1);
        if (i < 0)
            return std::nullopt;
        return t.rows[size_t(i)].position;
    });
}

bool DiagramDocument::insert(const NodeRecord &record, QPointF position, int index)
{
    const QString &id = IdOf(record);
    // The check is for this kind alone: a person and a group may have the same id.
    if (id.isEmpty() || indexOf(KindOf(record), id) >= 0)
        return false;
    restore(record, position, index);
    return true;
}

RowKey DiagramDocument::restore(const NodeRecord &record, QPointF position, int index)
{
    // Counting up before use makes the first key 1, so 0 names no row. A row put back after a
    // removal gets a new key, and its old key goes on finding nothing.
    const RowKey key = ++m_lastKey;
    ++m_rowsVersion;
    std::visit(
        [&](const auto &r) {
            using R = std::decay_t<decltype(r)>;
            auto &t = std::get<kindIndex<R>()>(m_tables);
            // With three rows, -1 and 3 both mean the end, while 1 moves the old rows 1 and 2 to 2
            // and 3.
            const bool atEnd = index < 0 || index >= int(t.rows.size());
            t.rows.insert(atEnd ? t.rows.end() : t.rows.begin() + index, Placed<R>{r, position, key});
            if (atEnd) {
                // Nothing moved, so only the new row is entered, and an id already present keeps
                // finding its earlier row.
                if (!r.ID.isEmpty() && !t.index.contains(r.ID))
                    t.index.insert(r.ID, int(t.rows.size()) - 1);
                t.byKey.insert(key, int(t.rows.size()) - 1);
            } else {
                // Every row behind the new one has moved up by one, and the numbers in both hashes
                // with it.
                t.reindex();
            }
        },
        record);
    return key;
}

bool DiagramDocument::remove(NodeKind kind, const QString &id)
{
    return withTable(kind, [this, &id](auto &t) {
        const int i = t.index.value(id, -1);
        if (i < 0)
            return false;
        ++m_rowsVersion;
        t.rows.erase(t.rows.begin() + i);
        // Besides moving the later rows down, this lets an id held twice find its second record
        // once the first is gone.
        t.reindex();
        return true;
    });
}

bool DiagramDocument::setRecord(const NodeRecord &record)
{
    return std::visit(
        [this](const auto &r) {
            using R = std::decay_t<decltype(r)>;
            auto &t = std::get<kindIndex<R>()>(m_tables);
            // The record is found by its own id, so the id cannot change here and both hashes stay
            // right. Of two rows with the same id only the first is replaced.
            const int i = t.index.value(r.ID, -1);
            if (i < 0)
                return false;
            t.rows[size_t(i)].record = r;
            return true;
        },
        record);
}

bool DiagramDocument::setPosition(NodeKind kind, const QString &id, QPointF position)
{
    return withTable(kind, [&](auto &t) {
        const int i = t.index.value(id, -1);
        if (i < 0)
            return false;
        t.rows[size_t(i)].position = position;
        return true;
    });
}

void DiagramDocument::clearRecords()
{
    // The key counter is not set back, so a key kept from before the clearing cannot name a row
    // added later.
    ++m_rowsVersion;
    std::apply([](auto &...t) { ((t.rows.clear(), t.index.clear(), t.byKey.clear()), ...); }, m_tables);
}

template <typename Record> RowKey DiagramDocument::appendRow(Record record, QPointF position)
{
    auto &t = std::get<kindIndex<Record>()>(m_tables);
    // Copied first, because the record is moved into the row before its id is entered in the
    // index.
    const QString id = record.ID;
    const RowKey key = ++m_lastKey;
    ++m_rowsVersion;
    t.rows.push_back({std::move(record), position, key});
    if (!id.isEmpty() && !t.index.contains(id))
        t.index.insert(id, int(t.rows.size()) - 1);
    t.byKey.insert(key, int(t.rows.size()) - 1);
    return key;
}

RowKey DiagramDocument::append(const NodeRecord &record, QPointF position)
{
    return std::visit([&](const auto &r) { return appendRow(r, position); }, record);
}

bool DiagramDocument::ToText(QString *text, QString *error) const
{
    MyDiagram diagram;
    diagram.Config = JsonHelper::ToMyConfig(config);
    if (!encoded(config.Background, diagram.Config.BackgroundBase64, QStringLiteral("the background"), error))
        return false;
    // Each row's record with its place, its picture encoded as the text keeps it.
    const auto rows = [error](const auto &from, auto &to, auto toRecord, const QString &what) {
        to.reserve(qsizetype(from.size()));
        // Takes a row apart in the order of Placed's members. The key is not written, so rows have
        // new keys after loading.
        for (const auto &[record, at, rowKey] : from) {
            auto r = toRecord(record, at);
            if (!encoded(record.Picture, r.PictureBase64, what, error))
                return false;
            to.append(std::move(r));
        }
        return true;
    };
    // The first kind that fails ends the chain, and *text is assigned only after all three have
    // passed.
    if (!rows(persons(), diagram.Persons, JsonHelper::ToMyPerson, QStringLiteral("a person")) ||
        !rows(relations(), diagram.Relations, JsonHelper::ToMyRelation, QStringLiteral("a relation")) ||
        !rows(groups(), diagram.Groups, JsonHelper::ToMyGroup, QStringLiteral("a group")))
        return false;
    *text = DiagramText::Write(diagram);
    return true;
}

bool DiagramDocument::FromText(const QString &text, QString *error)
{
    // Emptied first, because failed() below takes any text found here as the reason to add to its
    // own.
    if (error)
        error->clear();
    MyDiagram diagram;
    if (!DiagramText::Read(text, &diagram, error))
        return false;
    // Built before the settings are applied, since the background is looked up in it too, and it
    // has to live until the last group is read.
    const DecodedPictures pictures(diagram);
    if (!JsonHelper::ApplyConfig(diagram.Config, config, error, &pictures))
        return false;
    // Puts the record in front of the reason: for a person with the ID p7, "person p7: " and the
    // converter's message, or a general one when it gave none.
    auto failed = [error](const QString &what) {
        if (error)
            *error = error->isEmpty() ? what + QStringLiteral(": the record cannot be read")
                                      : what + QStringLiteral(": ") + *error;
        return false;
    };
    for (const MyPerson &r : diagram.Persons) {
        Person p;
        if (!JsonHelper::ToPerson(r, p, error, &pictures))
            return failed(QStringLiteral("person %1").arg(r.ID));
        // Appended without the id check of insert, so records with a repeated or empty id keep
        // their place in the text's order.
        appendRow(std::move(p), {r.x, r.y});
    }
    for (const MyRelation &r : diagram.Relations) {
        Relation c;
        if (!JsonHelper::ToRelation(r, c, error, &pictures))
            return failed(QStringLiteral("relation %1").arg(r.ID));
        appendRow(std::move(c), {r.x, r.y});
    }
    for (const MyGroup &r : diagram.Groups) {
        Group g;
        if (!JsonHelper::ToGroup(r, g, error, &pictures))
            return failed(QStringLiteral("group %1").arg(r.ID));
        appendRow(std::move(g), {r.x, r.y});
    }
    return true;
}

} // namespace relmap
