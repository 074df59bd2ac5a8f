#pragma once

#include "model/Diagram.h"
#include "platform/PrefsStore.h"
#include "tests/crash/CrashTarget.h"

#include <map>

namespace relmap::crash {

// The diagram store as the app uses it: entries saved through SaveDiagramHelper (one entry, or every
// changed one), copied and deleted as the list screen does, checked by loading them back.
class DiagramCrashTarget : public CrashTarget
{
public:
    ~DiagramCrashTarget() override;

    bool Open(const QString &fileName, QString *error) override;
    void Close() override;
    uint64_t StoredGeneration() const override;
    void Prepare(const CrashWorkload &workload) override;
    bool Populate(const CrashWorkload &workload, QString *error) override;
    bool Commit(const CrashWorkload &workload, const CrashWorkload::Change &change, QString *error) override;
    QString Verify(const CrashWorkload &expected) override;

private:
    std::unique_ptr<PrefsStore> m_store;
    // Entries made for the last save by identifier, so a save rebuilds only what changed.
    std::map<QString, DiagramPtr> m_made;

    bool save(const CrashWorkload &workload, const QString &saveID, QString *error);
};

} // namespace relmap::crash
