/*
 * Runs the workload through SaveDiagramHelper and checks the result by loading it back. Open
 * registers its store through PrefsStore::SetInstance, and Close withdraws it before freeing it.
 * Each save also sets a generation number under a key of its own, from which the parent learns
 * which state to verify against. m_made carries the entries from one save to the next; Prepare
 * fills it from the store and save replaces it, so Commit needs one of them to have run first.
 */
#include "tests/crash/DiagramCrashTarget.h"

#include "model/DiagramText.h"
#include "storage/SaveDiagramHelper.h"

#include <QImage>

namespace relmap::crash {

namespace {

const QString kGenerationKey = QStringLiteral("CrashGeneration");

// A small thumbnail that differs from one write to the next, so a record's picture is checked too.
TexturePtr thumbnail(const CrashWorkload::Entry &entry)
{
    // Red follows the generation: the first pixel is 3/255 when written at 3 and 4/255 at 4, and
    // the pattern repeats after 256 generations.
    std::vector<Color> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.push_back(Color(float((entry.written + i) % 256) / 255.0f, float(i) / 15.0f, 0.5f, 1.0f));
    return Texture2D::FromPixels(4, 4, pixels);
}

DiagramPtr makeEntry(const CrashWorkload::Entry &entry)
{
    auto diagram = std::make_shared<Diagram>();
    diagram->ID = entry.id;
    diagram->Name = CrashWorkload::Title(entry);
    diagram->DiagramJson = CrashWorkload::DiagramText(entry);
    diagram->Image = thumbnail(entry);
    return diagram;
}

// A missing picture on either side counts as a difference. Both images are converted to one
// format, so that the pixels decide and not the format each happens to be held in.
bool samePixels(const TexturePtr &a, const TexturePtr &b)
{
    return a && b &&
           a->image().convertToFormat(QImage::Format_ARGB32) == b->image().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

DiagramCrashTarget::~DiagramCrashTarget() { Close(); }

bool DiagramCrashTarget::Open(const QString &fileName, QString *error)
{
    m_store = PrefsStore::Open(fileName, error);
    // After a failed open this registers null, so no earlier store stays registered.
    PrefsStore::SetInstance(m_store.get());
    SaveDiagramHelper::ResetForTests();
    return bool(m_store);
}

void DiagramCrashTarget::Close()
{
    // Withdrawn first, so the registered pointer does not refer to a store being destroyed.
    PrefsStore::SetInstance(nullptr);
    m_store.reset();
}

uint64_t DiagramCrashTarget::StoredGeneration() const { return uint64_t(m_store->GetInt(kGenerationKey)); }

// Passes the full list in workload order, whatever changed. Callers leave saveID empty when more
// than one entry may need writing, and name the entry when just one does.
bool DiagramCrashTarget::save(const CrashWorkload &workload, const QString &saveID, QString *error)
{
    DiagramList diagrams;
    std::map<QString, DiagramPtr> made;
    for (const auto &entry : workload.entries()) {
        DiagramPtr &diagram = made[entry.id];
        const auto it = m_made.find(entry.id);
        // The title serves as a version mark, since it holds the generation of the last write. An
        // entry made at generation 11 and rewritten at 12 no longer matches and is made anew; the
        // others are reused.
        diagram = it != m_made.end() && it->second->Name == CrashWorkload::Title(entry) ? it->second : makeEntry(entry);
        diagrams.push_back(diagram);
    }
    m_made = std::move(made);
    // Pending in the same transaction that SaveDiagram commits.
    if (!m_store->SetInt(kGenerationKey, int(workload.generation())) || !SaveDiagramHelper::SaveDiagram(diagrams, saveID)) {
        *error = QStringLiteral("SaveDiagram failed: %1").arg(m_store->lastError());
        // Drops the pending generation number, so that a later commit cannot store it beside
        // diagrams it does not describe.
        m_store->Rollback();
        return false;
    }
    return true;
}

void DiagramCrashTarget::Prepare(const CrashWorkload &)
{
    // The entries as the list screen has them: loaded, their texts still in the store.
    DiagramList loaded;
    SaveDiagramHelper::LoadDiagram(loaded);
    // Without these entries, a first commit that copies would find no source, and one that deletes
    // would throw from m_made.at.
    for (const DiagramPtr &d : loaded)
        m_made[d->ID] = d;
}

bool DiagramCrashTarget::Populate(const CrashWorkload &workload, QString *error) { return save(workload, QString(), error); }

// Relies on Advance giving a copy exactly one written id and a delete exactly one removed id. The
// workload must already stand at the new generation.
bool DiagramCrashTarget::Commit(const CrashWorkload &workload, const CrashWorkload::Change &change, QString *error)
{
    // A copy and a delete as the list screen makes them; one changed entry saves only its record, as
    // the editor does; several save every entry that changed.
    if (!change.copiedFrom.isEmpty()) {
        const auto source = m_made.find(change.copiedFrom);
        if (source == m_made.end()) {
            *error = QStringLiteral("no entry %1 to copy").arg(change.copiedFrom);
            return false;
        }
        auto copy = std::make_shared<Diagram>(source->second->DeepCopy());
        // Filed under the new id before save runs, so save finds it there and, if its title
        // matches, writes this deep copy rather than a freshly made entry.
        copy->ID = change.written.first();
        m_made[copy->ID] = copy;
        return save(workload, copy->ID, error);
    }
    if (!change.removed.isEmpty()) {
        // The workload has already dropped the deleted entry, so this list holds the remaining
        // ones in order.
        DiagramList diagrams;
        for (const auto &entry : workload.entries())
            diagrams.push_back(m_made.at(entry.id));
        m_made.erase(change.removed.first());
        if (!m_store->SetInt(kGenerationKey, int(workload.generation())) ||
            !SaveDiagramHelper::DeleteDiagram(diagrams, change.removed.first())) {
            *error = QStringLiteral("DeleteDiagram failed: %1").arg(m_store->lastError());
            m_store->Rollback();
            return false;
        }
        return true;
    }
    return save(workload, change.written.size() == 1 ? change.written.first() : QString(), error);
}

// Reports the first difference found. Order counts too: the diagram loaded at position i must be
// the workload's entry i.
QString DiagramCrashTarget::Verify(const CrashWorkload &expected)
{
    DiagramList loaded;
    if (!SaveDiagramHelper::LoadDiagram(loaded))
        return QStringLiteral("the diagrams do not load (%1 unreadable)").arg(SaveDiagramHelper::UnreadableIds().size());
    if (loaded.size() != expected.entries().size())
        return QStringLiteral("%1 diagrams load, %2 expected").arg(loaded.size()).arg(expected.entries().size());
    QStringList keys{QStringLiteral("ds"), kGenerationKey};
    for (size_t i = 0; i < loaded.size(); ++i) {
        const Diagram &diagram = *loaded[i];
        const CrashWorkload::Entry &entry = expected.entries()[i];
        if (diagram.ID != entry.id)
            return QStringLiteral("entry %1 is %2, %3 expected").arg(i).arg(diagram.ID, entry.id);
        // Read before the exact comparison, so a damaged text is reported as unreadable and not
        // just as different.
        MyDiagram text;
        QString error;
        if (!DiagramText::Read(diagram.DiagramJson, &text, &error))
            return QStringLiteral("the diagram text of %1 does not read: %2").arg(entry.id, error);
        if (diagram.DiagramJson != CrashWorkload::DiagramText(entry) || diagram.Name != CrashWorkload::Title(entry) ||
            !samePixels(diagram.Image, thumbnail(entry)))
            return QStringLiteral("the diagram %1 is not the one written at generation %2").arg(entry.id).arg(entry.written);
        keys << QStringLiteral("ds") + entry.id;
    }
    // Comparing the whole key set also catches a record left behind by a delete, which the loaded
    // diagrams alone might not reveal.
    keys.sort();
    if (m_store->Keys() != keys)
        return QStringLiteral("the store holds records the id list does not name, or lacks some it names");
    return QString();
}

} // namespace relmap::crash
