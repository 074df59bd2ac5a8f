#pragma once

#include "platform/PrefsStore.h"
#include "tests/crash/CrashTarget.h"

namespace relmap::crash {

// The preference store alone: one key per diagram and an id list, written as the app's store does.
class PrefsCrashTarget : public CrashTarget
{
public:
    bool Open(const QString &fileName, QString *error) override;
    void Close() override;
    uint64_t StoredGeneration() const override;
    bool Populate(const CrashWorkload &workload, QString *error) override;
    bool Commit(const CrashWorkload &workload, const CrashWorkload::Change &change, QString *error) override;
    QString Verify(const CrashWorkload &expected) override;

private:
    std::unique_ptr<PrefsStore> m_store;

    bool writeEntry(const CrashWorkload::Entry &entry);
    bool finish(const CrashWorkload &workload, QString *error);
};

} // namespace relmap::crash
