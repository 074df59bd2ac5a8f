// Loading a damaged store. Input: the first line is the id list (identifiers separated by commas, or
// after "#" the stored value itself), each further line the stored record of the next identifier;
// lines beyond the list are records it does not name. The load reads each record's summary and
// leaves its diagram text for later: summary and text read together must accept exactly the records
// a whole read of the record accepts, with the same values, whichever part is damaged. Whatever
// loads must save back, and the save must keep every record that could not be read (at the load or
// later), byte for byte and still named by the id list.
#include "platform/PrefsStore.h"
#include "storage/PrefsUtility.h"
#include "storage/SaveDiagramHelper.h"
#include "storage/StoreKeys.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>

#include <unistd.h>

using namespace relmap;

namespace {

PrefsStore &store()
{
    static const std::unique_ptr<PrefsStore> instance = [] {
        // Every input commits several times; in memory-backed /dev/shm a commit costs no disk flush.
        const QDir dir = QDir(QStringLiteral("/dev/shm")).exists() ? QDir(QStringLiteral("/dev/shm")) : QDir::temp();
        const QString file = dir.filePath(QStringLiteral("relmap-fuzz-store-%1.sqlite").arg(getpid()));
        QFile::remove(file);
        auto opened = PrefsStore::Open(file);
        FUZZ_CHECK(opened, QStringLiteral("cannot open %1").arg(file));
        return opened;
    }();
    PrefsStore::SetInstance(instance.get());
    return *instance;
}

QString unlistedId(int n) { return QStringLiteral("f%1").arg(n, 31, 10, QLatin1Char('0')); }

bool sameEntry(const Diagram &a, const Diagram &b)
{
    const bool sameImage = bool(a.Image) == bool(b.Image) &&
                           (!a.Image || a.Image->image().convertToFormat(QImage::Format_ARGB32) ==
                                            b.Image->image().convertToFormat(QImage::Format_ARGB32));
    return a.ID == b.ID && a.Name == b.Name && a.Detail == b.Detail && a.Link == b.Link &&
           a.Category == b.Category && a.DiagramJson == b.DiagramJson && a.UserId == b.UserId &&
           a.UserName == b.UserName && sameImage;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    PrefsStore &prefs = store();
    prefs.DeleteAll();
    // SQLite gives U+FFFE and U+FFFF back as U+FFFD when it hands a text out as UTF-16, as the
    // preference store reads it, but as they are in UTF-8, as the load reads records: keep them out
    // so that both reads of a record compare.
    QString input = fuzz::Utf8(data, size);
    input.replace(QChar(0xFFFE), QChar(0xFFFD)).replace(QChar(0xFFFF), QChar(0xFFFD));
    const QStringList lines = input.split(QLatin1Char('\n'));
    QStringList ids;
    if (lines.first().startsWith(QLatin1Char('#'))) {
        prefs.SetString(StoreKeys::kIdList, lines.first().mid(1));
        ids = PrefsUtility::LoadList(StoreKeys::kIdList).value_or(QStringList());
    } else if (!lines.first().isEmpty()) {
        ids = lines.first().split(QLatin1Char(','));
        prefs.SetString(StoreKeys::kIdList, PrefsUtility::Serialize(ids));
    }
    for (qsizetype i = 1; i < lines.size(); ++i)
        prefs.SetString(StoreKeys::RecordKey(i <= ids.size() ? ids[i - 1] : unlistedId(int(i))), lines[i]);
    FUZZ_CHECK(prefs.Save(), prefs.lastError());
    QMap<QString, QString> before;
    for (const QString &key : prefs.Keys())
        before[key] = prefs.GetString(key);

    SaveDiagramHelper::ResetForTests();
    DiagramList loaded;
    SaveDiagramHelper::LoadDiagram(loaded);
    for (const QString &id : SaveDiagramHelper::UnreadableIds()) {
        const QString key = StoreKeys::RecordKey(id);
        FUZZ_CHECK(id.isEmpty() || !SaveDiagramHelper::MakeDiagramFromJson(before.value(key)),
                   QStringLiteral("the record %1 reads whole but its summary does not").arg(id));
    }
    // Each text read late, as opening the diagram reads it, agrees with a whole read of its record.
    DiagramList readable;
    for (const DiagramPtr &d : loaded) {
        auto whole = SaveDiagramHelper::MakeDiagramFromJson(before.value(StoreKeys::RecordKey(d->ID)));
        FUZZ_CHECK(!d->DiagramJson.isLoaded(), QStringLiteral("the load read the text of %1").arg(d->ID));
        if (!d->DiagramJson.Load()) {
            FUZZ_CHECK(!whole, QStringLiteral("the text of %1 reads whole but not late").arg(d->ID));
            continue;
        }
        FUZZ_CHECK(whole, QStringLiteral("the record %1 does not read whole but its summary and text do").arg(d->ID));
        whole->ID = d->ID;
        FUZZ_CHECK(sameEntry(*whole, *d), QStringLiteral("summary and text of %1 differ from its whole read").arg(d->ID));
        readable.push_back(d);
    }
    const QStringList unreadable = SaveDiagramHelper::UnreadableIds();

    // Nothing changed: a save of every changed entry writes none of them.
    FUZZ_CHECK(SaveDiagramHelper::SaveDiagram(loaded, QString()),
               QStringLiteral("a store that loaded %1 entries cannot be saved back").arg(loaded.size()));
    for (const DiagramPtr &d : loaded) {
        const QString key = StoreKeys::RecordKey(d->ID);
        FUZZ_CHECK(prefs.GetString(key) == before.value(key), QStringLiteral("saving rewrote the unchanged %1").arg(d->ID));
    }
    // Then every readable entry changed, as the editor writes its text anew, and saved together.
    for (const DiagramPtr &d : readable)
        d->DiagramJson = QString(d->DiagramJson);
    FUZZ_CHECK(SaveDiagramHelper::SaveDiagram(loaded, QString()),
               QStringLiteral("a store that loaded %1 entries cannot be saved back").arg(loaded.size()));
    const QStringList listed = PrefsUtility::LoadList(StoreKeys::kIdList).value_or(QStringList());
    for (const QString &id : unreadable) {
        // An empty identifier names "ds" itself, the id list, which a save rewrites by design.
        if (id.isEmpty())
            continue;
        const QString key = StoreKeys::RecordKey(id);
        FUZZ_CHECK(prefs.GetString(key) == before.value(key) && prefs.HasKey(key) == before.contains(key),
                   QStringLiteral("saving changed the unreadable record %1").arg(id));
        FUZZ_CHECK(listed.contains(id), QStringLiteral("saving dropped the unreadable record %1 from the id list").arg(id));
    }

    SaveDiagramHelper::ResetForTests();
    DiagramList reloaded;
    SaveDiagramHelper::LoadDiagram(reloaded);
    FUZZ_CHECK(reloaded.size() == loaded.size(),
               QStringLiteral("%1 entries loaded, %2 after saving them").arg(loaded.size()).arg(reloaded.size()));
    for (size_t i = 0; i < loaded.size(); ++i)
        FUZZ_CHECK(sameEntry(*loaded[i], *reloaded[i]) && reloaded[i]->DiagramJson.failed() == loaded[i]->DiagramJson.failed(),
                   QStringLiteral("entry %1 changed on saving").arg(loaded[i]->ID));
    return 0;
}
