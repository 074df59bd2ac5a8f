#include "editor/lines/LineIndex.h"

#include "editor/lines/LineHelper.h"
#include "editor/lines/LineIndexEntry.h"
#include "editor/lines/MyLine.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <map>

namespace relmap::LineControler {

struct LineIndex::Tables
{
    GameObject *canvas = nullptr;
    // The canvas's child count as the index accounts for it: lines made through Added and not yet
    // freed, plus whatever was there at the last scan.
    int children = -1;
    long long next = 0;
    int rescans = 0;
    QHash<QString, std::vector<Entry>> base, kin;
    // Serial -> line, for the lines still listed.
    std::map<long long, GameObject *> all;
};

namespace {

void erase(std::vector<LineIndex::Entry> &bucket, long long serial)
{
    std::erase_if(bucket, [serial](const LineIndex::Entry &e) { return e.first == serial; });
}

// The keys a line is filed under: its base, and for a tree line the persons it points at.
template <typename F> void forKeys(const MyLine &r, F &&f)
{
    f(r.type == MyLineType::Relation ? LineIndex::EndKey(r.baseID, r.personID) : r.baseID, true);
    if (r.type != MyLineType::Person)
        return;
    for (const QString *id : {&r.spouseID, &r.fatherID, &r.motherID})
        if (!id->isEmpty())
            f(*id, false);
}

void file(LineIndex::Tables &t, const std::shared_ptr<LineIndex::Tables> &shared, GameObject *line)
{
    const MyLine *r = LineHelper::record(line);
    if (!r)
        return;
    const LineIndex::Entry e{t.next++, line};
    if (auto *entry = line->GetComponent<LineIndexEntry>())
        entry->Destroy();
    line->AddComponent<LineIndexEntry>(shared, e.first);
    t.all.emplace(e.first, line);
    forKeys(*r, [&](const QString &id, bool isBase) {
        auto &bucket = isBase ? t.base[id] : t.kin[id];
        // Father and mother may be the same person in a damaged text: list the line once.
        if (bucket.empty() || bucket.back().second != line)
            bucket.push_back(e);
    });
}

} // namespace

LineIndex::LineIndex() : m_tables(std::make_shared<Tables>()) {}
LineIndex::~LineIndex() = default;

void LineIndex::Freed(Tables &t, GameObject *line, long long serial)
{
    if (!t.all.erase(serial))
        return;
    if (line->parent() == t.canvas)
        --t.children;
    if (const MyLine *r = LineHelper::record(line))
        forKeys(*r, [&](const QString &id, bool isBase) {
            auto &table = isBase ? t.base : t.kin;
            if (auto it = table.find(id); it != table.end()) {
                erase(*it, serial);
                if (it->empty())
                    table.erase(it);
            }
        });
}

void LineIndex::sync(GameObject *canvas)
{
    const Tables &t = *m_tables;
    if (canvas != t.canvas || !canvas || canvas->childCount() != t.children)
        rescan(canvas);
}

void LineIndex::rescan(GameObject *canvas)
{
    // Entries of the old tables must no longer reach them: fresh tables, fresh entries.
    const int rescans = m_tables->rescans + 1;
    m_tables = std::make_shared<Tables>();
    Tables &t = *m_tables;
    t.canvas = canvas;
    t.rescans = rescans;
    t.children = canvas ? canvas->childCount() : 0;
    if (!canvas)
        return;
    // Lines being destroyed are filed too: their freeing then keeps the count right.
    for (GameObject *o : canvas->children())
        if (o->CompareTag(LineHelper::kLineTag))
            file(t, m_tables, o);
}

QString LineIndex::EndKey(const QString &relationID, const QString &personID)
{
    // Two ID pairs may share a key (an ID holding a NUL): a key only narrows the lines looked at,
    // the match on the record decides.
    return relationID + QChar(0) + personID;
}

const std::vector<LineIndex::Entry> &LineIndex::withBase(GameObject *canvas, const QString &id)
{
    static const std::vector<Entry> none;
    sync(canvas);
    auto it = m_tables->base.constFind(id);
    return it == m_tables->base.constEnd() ? none : *it;
}

const std::vector<LineIndex::Entry> &LineIndex::pointingAt(GameObject *canvas, const QString &id)
{
    static const std::vector<Entry> none;
    sync(canvas);
    auto it = m_tables->kin.constFind(id);
    return it == m_tables->kin.constEnd() ? none : *it;
}

void LineIndex::Added(GameObject *canvas, GameObject *line)
{
    if (!line || line->parent() != canvas)
        return;
    Tables &t = *m_tables;
    // A scan of the area would find the new line itself.
    if (canvas != t.canvas || canvas->childCount() != t.children + 1) {
        rescan(canvas);
        return;
    }
    ++t.children;
    file(t, m_tables, line);
}

std::vector<GameObject *> LineIndex::lines() const
{
    std::vector<GameObject *> out;
    for (const auto &[serial, line] : m_tables->all)
        out.push_back(line);
    return out;
}

int LineIndex::rescans() const
{
    return m_tables->rescans;
}

} // namespace relmap::LineControler
