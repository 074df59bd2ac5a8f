/*
 * Keeps the workload as plain keys of a PrefsStore: one text record per diagram, a comma-joined id
 * list and the generation number. Populate and Commit first set or delete records, then call
 * finish, which adds the list and the number and makes the single Save call. That order ties the
 * number to the records it describes, and the parent relies on it to choose the state passed to
 * Verify.
 */
#include "tests/crash/PrefsCrashTarget.h"

#include <nlohmann/json.hpp>

namespace relmap::crash {

namespace {

const QString kGenerationKey = QStringLiteral("CrashGeneration");
// Also the prefix of the record keys: id 12ab is stored under ds12ab.
const QString kIdListKey = QStringLiteral("ds");

QString recordKey(const QString &id) { return kIdListKey + id; }

} // namespace

bool PrefsCrashTarget::Open(const QString &fileName, QString *error)
{
    m_store = PrefsStore::Open(fileName, error);
    return bool(m_store);
}

void PrefsCrashTarget::Close() { m_store.reset(); }

uint64_t PrefsCrashTarget::StoredGeneration() const { return uint64_t(m_store->GetInt(kGenerationKey)); }

bool PrefsCrashTarget::writeEntry(const CrashWorkload::Entry &entry)
{
    return m_store->SetString(recordKey(entry.id), CrashWorkload::DiagramText(entry));
}

bool PrefsCrashTarget::finish(const CrashWorkload &workload, QString *error)
{
    // The chain stops at the first failure, so Save is not reached with the list or the number
    // unset.
    const bool ok = m_store->SetString(kIdListKey, workload.ids().join(QLatin1Char(','))) &&
                    m_store->SetInt(kGenerationKey, int(workload.generation())) && m_store->Save();
    if (!ok) {
        *error = m_store->lastError();
        m_store->Rollback();
    }
    return ok;
}

bool PrefsCrashTarget::Populate(const CrashWorkload &workload, QString *error)
{
    for (const auto &entry : workload.entries())
        if (!writeEntry(entry)) {
            *error = m_store->lastError();
            return false;
        }
    return finish(workload, error);
}

bool PrefsCrashTarget::Commit(const CrashWorkload &workload, const CrashWorkload::Change &change, QString *error)
{
    // The lookup cannot give null: the workload already stands at this generation, and Advance
    // lists as written only ids still among its entries.
    for (const QString &id : change.written)
        if (!writeEntry(*workload.find(id))) {
            *error = m_store->lastError();
            return false;
        }
    for (const QString &id : change.removed)
        if (!m_store->DeleteKey(recordKey(id))) {
            *error = m_store->lastError();
            return false;
        }
    return finish(workload, error);
}

QString PrefsCrashTarget::Verify(const CrashWorkload &expected)
{
    // Skipping empty parts makes an empty list yield no ids instead of one empty id.
    const QStringList ids = m_store->GetString(kIdListKey).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (ids != expected.ids())
        return QStringLiteral("the id list names %1 diagrams, %2 expected").arg(ids.size()).arg(expected.ids().size());
    QStringList keys;
    for (const QString &id : ids)
        keys << recordKey(id);
    keys << kIdListKey << kGenerationKey;
    // Sorted to compare with Keys() as a list; an orphaned or a lost record both show up here.
    keys.sort();
    if (m_store->Keys() != keys)
        return QStringLiteral("the stored keys are not the id list's records");
    for (const auto &entry : expected.entries()) {
        const QString text = m_store->GetString(recordKey(entry.id));
        // Checked first, so a cut-off text is told apart from a valid text of the wrong
        // generation.
        if (!nlohmann::json::accept(text.toStdString()))
            return QStringLiteral("the diagram %1 does not parse").arg(entry.id);
        if (text != CrashWorkload::DiagramText(entry))
            return QStringLiteral("the diagram %1 is not the one written at generation %2").arg(entry.id).arg(entry.written);
    }
    return QString();
}

} // namespace relmap::crash
