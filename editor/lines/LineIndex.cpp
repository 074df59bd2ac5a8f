#include "editor/lines/LineIndex.h"

#include "editor/lines/LineHelper.h"
#include "editor/lines/LineIndexEntry.h"
#include "editor/lines/MyLine.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <map>
#include <optional>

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

struct LineIndex::Reuse
{
    GameObject *canvas = nullptr;
    std::vector<GameObject *> claimed;
    // Taken, not filed again yet: where and under which keys it is filed.
    GameObject *pending = nullptr;
    long long pendingSerial = -1;
    const Tables *pendingIn = nullptr;
    std::vector<std::pair<QString, bool>> pendingKeys;
    // Whether the lines were made or taken in scene order so far.
    bool inOrder = true;
    long long last = -1;
    void Claim(long long serial)
    {
        inOrder = inOrder && serial > last;
        last = serial;
    }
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

void fileAt(LineIndex::Tables &t, const std::shared_ptr<LineIndex::Tables> &shared, GameObject *line,
            long long serial)
{
    const MyLine *r = LineHelper::record(line);
    if (!r)
        return;
    const LineIndex::Entry e{serial, line};
    if (auto *entry = line->GetComponent<LineIndexEntry>())
        entry->Rebind(shared, e.first);
    else
        line->AddComponent<LineIndexEntry>(shared, e.first);
    t.all.emplace(e.first, line);
    forKeys(*r, [&](const QString &id, bool isBase) {
        auto &bucket = isBase ? t.base[id] : t.kin[id];
        // Father and mother may be the same person in a damaged text: list the line once.
        if (bucket.empty() || bucket.back().second != line)
            bucket.push_back(e);
    });
}

void file(LineIndex::Tables &t, const std::shared_ptr<LineIndex::Tables> &shared, GameObject *line)
{
    if (LineHelper::record(line))
        fileAt(t, shared, line, t.next++);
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
    // The places in scene order are numbered anew: a redraw under way puts its lines in order at its end.
    if (m_reuse)
        m_reuse->inOrder = false;
    ++m_tables->rescans;
    refile(canvas);
}

void LineIndex::refile(GameObject *canvas)
{
    // Entries of the old tables must no longer reach them: fresh tables, entries bound to them.
    const int rescans = m_tables->rescans;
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

void LineIndex::BeginReuse(GameObject *canvas)
{
    if (m_reuse)
        EndReuse();
    sync(canvas);
    ++m_redraws;
    m_reuse = std::make_unique<Reuse>();
    m_reuse->canvas = canvas;
}

bool LineIndex::Sees(const MyLine &r) const
{
    return !m_reuse || r.redraw == m_redraws;
}

GameObject *LineIndex::TakeSpare(const std::vector<QString> &keys,
                                 const std::function<bool(const MyLine &)> &match, LineType look)
{
    if (!m_reuse)
        return nullptr;
    const Tables &t = *m_tables;
    std::optional<Entry> best;
    for (const QString &id : keys) {
        const auto it = t.base.constFind(id);
        if (it == t.base.constEnd())
            continue;
        for (const Entry &e : *it) {
            if (best && best->first < e.first)
                break;
            GameObject *line = e.second;
            if (line->isDestroyed() || !line->activeSelf())
                continue;
            if (const MyLine *r = LineHelper::record(line);
                r && r->redraw != m_redraws && r->look == look && match(*r)) {
                best = e;
                break;
            }
        }
    }
    if (!best)
        return nullptr;
    GameObject *line = best->second;
    m_reuse->pending = line;
    m_reuse->pendingSerial = best->first;
    m_reuse->pendingIn = m_tables.get();
    m_reuse->pendingKeys.clear();
    // Only a couple's line can come back with its keys changed: named the other way round.
    if (const MyLine *r = LineHelper::record(line); r->type == MyLineType::Person)
        forKeys(*r, [this](const QString &id, bool isBase) { m_reuse->pendingKeys.emplace_back(id, isBase); });
    return line;
}

void LineIndex::fileAgain(GameObject *line, long long serial)
{
    // The other spouse may have drawn it first: named the other way round, filed under the other base.
    const MyLine *r = LineHelper::record(line);
    if (m_reuse->pendingKeys.empty() || r->baseID == m_reuse->pendingKeys.front().first)
        return;
    std::vector<std::pair<QString, bool>> keys;
    forKeys(*r, [&keys](const QString &id, bool isBase) { keys.emplace_back(id, isBase); });
    Tables &t = *m_tables;
    for (const auto &[id, isBase] : m_reuse->pendingKeys) {
        auto &table = isBase ? t.base : t.kin;
        if (auto it = table.find(id); it != table.end()) {
            erase(*it, serial);
            if (it->empty())
                table.erase(it);
        }
    }
    for (const auto &[id, isBase] : keys) {
        auto &bucket = isBase ? t.base[id] : t.kin[id];
        const Entry e{serial, line};
        const auto at = std::lower_bound(bucket.begin(), bucket.end(), e,
                                         [](const Entry &a, const Entry &b) { return a.first < b.first; });
        if (at == bucket.end() || at->second != line)
            bucket.insert(at, e);
    }
}

std::vector<GameObject *> LineIndex::EndReuse()
{
    if (!m_reuse)
        return {};
    Reuse r = std::move(*m_reuse);
    m_reuse.reset();
    std::vector<GameObject *> undrawn;
    GameObject *canvas = r.canvas;
    // Destroyed lines stay listed until they are freed, which keeps the count right.
    auto settle = [&](GameObject *line) {
        if (MyLine *rec = LineHelper::record(line); rec && line->activeSelf() && !line->isDestroyed()) {
            if (rec->redraw != m_redraws)
                line->Destroy();
            else if (rec->awaitsDraw)
                undrawn.push_back(line);
        }
    };
    // The area's own list is one array: quicker to walk than the index's tree.
    if (canvas && canvas == m_tables->canvas && !canvas->isDestroyed()) {
        for (GameObject *o : canvas->children())
            if (o->CompareTag(LineHelper::kLineTag))
                settle(o);
    } else {
        for (const auto &[serial, line] : m_tables->all)
            settle(line);
    }
    if (!canvas || canvas->isDestroyed() || r.inOrder)
        return undrawn;
    // A redraw from no lines makes them in the order they were drawn now.
    std::erase_if(r.claimed, [canvas](const GameObject *o) { return o->parent() != canvas; });
    canvas->ReorderChildren(r.claimed);
    refile(canvas);
    return undrawn;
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
    if (m_reuse) {
        m_reuse->claimed.push_back(line);
        if (MyLine *r = LineHelper::record(line))
            r->redraw = m_redraws;
        if (line == std::exchange(m_reuse->pending, nullptr) && m_tables.get() == m_reuse->pendingIn &&
            canvas == m_tables->canvas) {
            // Counted and listed already, with its place in scene order.
            m_reuse->Claim(m_reuse->pendingSerial);
            fileAgain(line, m_reuse->pendingSerial);
            return;
        }
        m_reuse->Claim(m_tables->next);
    }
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
