/*
 * Generates the same history of diagram changes in any process, so the saving child and the
 * checking parent agree on the state without exchanging it. Random choices come from generators
 * seeded with the generation number or with an entry's own fields, and the state depends only on
 * how often Advance ran. Content is not kept: DiagramText and Title compute it from an entry's
 * source and written fields.
 */
#include "tests/crash/CrashWorkload.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>

namespace relmap::crash {

namespace {

QString makeId(uint64_t n)
{
    std::mt19937_64 rng(n * 0x9e3779b97f4a7c15ULL + 1);
    // Two 64-bit draws, each padded to 16 hex digits, give a 32-digit id that depends on n alone.
    return QStringLiteral("%1%2").arg(rng(), 16, 16, QLatin1Char('0')).arg(rng(), 16, 16, QLatin1Char('0'));
}

// Stable across processes, unlike a seeded hash.
uint64_t fnv(const QString &text)
{
    uint64_t h = 1469598103934665603ULL;
    for (QChar c : text)
        h = (h ^ c.unicode()) * 1099511628211ULL;
    return h;
}

} // namespace

CrashWorkload::CrashWorkload()
{
    for (int i = 0; i < kBaseDiagrams; ++i) {
        const QString id = makeId(uint64_t(i));
        m_entries.push_back({id, 0, id});
    }
}

CrashWorkload::CrashWorkload(uint64_t generation) : CrashWorkload()
{
    while (m_generation < generation)
        Advance();
}

QStringList CrashWorkload::ids() const
{
    QStringList result;
    for (const Entry &entry : m_entries)
        result << entry.id;
    return result;
}

const CrashWorkload::Entry *CrashWorkload::find(const QString &id) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.id == id; });
    return it == m_entries.end() ? nullptr : &*it;
}

CrashWorkload::Change CrashWorkload::Advance()
{
    ++m_generation;
    std::mt19937_64 rng(m_generation);
    Change change;
    // Copies and deletes are saves of their own, as the list screen makes them.
    if (m_generation % 5 == 0) {
        // Taken by value, because push_back may move the entries. The copy keeps source and
        // written, so its text and title equal the original's until it is rewritten.
        Entry copy = m_entries[rng() % m_entries.size()];
        change.copiedFrom = copy.id;
        // The offset keeps copies apart from the base numbers 0 to 49: generation 5 uses 1000005.
        copy.id = makeId(1000000 + m_generation);
        m_entries.push_back(copy);
        change.written << copy.id;
        return change;
    }
    // Generation 5 copies, giving 51 entries, so generation 7 deletes one. Generation 35 is a
    // copy, because the test for five comes first.
    if (m_generation % 7 == 0 && m_entries.size() > size_t(kBaseDiagrams)) {
        const size_t victim = rng() % m_entries.size();
        change.removed << m_entries[victim].id;
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(victim));
        return change;
    }
    const int rewrites = 1 + int(rng() % 4);
    for (int i = 0; i < rewrites; ++i) {
        Entry &entry = m_entries[rng() % m_entries.size()];
        // An entry drawn twice is listed once, so four draws may yield fewer than four ids.
        if (entry.written != m_generation) {
            entry.written = m_generation;
            // A rewritten copy stops sharing the content of the diagram it came from.
            entry.source = entry.id;
            change.written << entry.id;
        }
    }
    return change;
}

QString CrashWorkload::Title(const Entry &entry)
{
    return QStringLiteral("diagram %1 at %2").arg(entry.source.left(8)).arg(entry.written);
}

QString CrashWorkload::DiagramText(const Entry &entry)
{
    std::mt19937_64 rng(entry.written * 131 + fnv(entry.source));
    nlohmann::ordered_json persons = nlohmann::ordered_json::array();
    const int count = int(rng() % 120);
    for (int i = 0; i < count; ++i)
        persons.push_back({{"ID", QStringLiteral("%1").arg(rng(), 16, 16, QLatin1Char('0')).toStdString()},
                           {"Name", "人物 " + std::to_string(i)},
                           {"Memo", std::string(rng() % 200, 'm')}});
    nlohmann::ordered_json text = {{"Title", Title(entry).toStdString()}, {"Persons", persons}};
    return QString::fromStdString(text.dump());
}

} // namespace relmap::crash
