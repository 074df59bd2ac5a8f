#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace relmap::crash {

// The deterministic history the crash trials write: generation 0 is a store of 50 diagrams, and each
// later generation rewrites a few of them, or copies one (every fifth), or deletes one (every seventh
// that is no copy, while there are more than 50). Replaying it gives the
// exact state the store must hold after any committed generation, so a check needs no log of its own.
class CrashWorkload
{
public:
    struct Entry
    {
        QString id;
        uint64_t written = 0; // generation that last wrote this diagram's content
        QString source;       // whose content it is: its own, or for a copy its source's
    };
    struct Change
    {
        QStringList written; // ids whose diagram was (re)written, new ones included
        QStringList removed;
        QString copiedFrom; // for a copy (its one written id), the diagram copied
    };

    static constexpr int kBaseDiagrams = 50;

    CrashWorkload();
    // Replays the history up to the given generation.
    explicit CrashWorkload(uint64_t generation);

    uint64_t generation() const { return m_generation; }
    const std::vector<Entry> &entries() const { return m_entries; }
    QStringList ids() const;
    const Entry *find(const QString &id) const;

    // Moves to the next generation and tells what it changed.
    Change Advance();

    // The diagram text of an entry as the generation that last wrote it made it: a title that names
    // it and a list of persons of varying length, so records span several database pages.
    static QString DiagramText(const Entry &entry);
    static QString Title(const Entry &entry);

private:
    uint64_t m_generation = 0;
    std::vector<Entry> m_entries;
};

} // namespace relmap::crash
