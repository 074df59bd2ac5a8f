#pragma once

#include "tests/crash/CrashWorkload.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace relmap::crash {

// One way of keeping the workload's diagrams in a store file: the child commits generations through
// it, the parent reopens the file after each kill and checks it through it.
class CrashTarget
{
public:
    virtual ~CrashTarget() = default;

    virtual bool Open(const QString &fileName, QString *error) = 0;
    virtual void Close() = 0;
    // The last committed generation, 0 for a fresh store.
    virtual uint64_t StoredGeneration() const = 0;
    // Builds whatever the first commit after the given generation would otherwise build, so kills land
    // in saves rather than in preparation.
    virtual void Prepare(const CrashWorkload &) {}
    // Writes the whole of generation 0.
    virtual bool Populate(const CrashWorkload &workload, QString *error) = 0;
    // Commits one generation as one save.
    virtual bool Commit(const CrashWorkload &workload, const CrashWorkload::Change &change, QString *error) = 0;
    // Empty when the store holds exactly the given generation, each diagram whole; otherwise what differs.
    virtual QString Verify(const CrashWorkload &expected) = 0;

    // The stores this build can try, and one by name (none for an unknown name).
    static QStringList Names();
    static std::unique_ptr<CrashTarget> Make(const QString &name);
};

} // namespace relmap::crash
