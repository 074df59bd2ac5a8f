#include "storage/SaveDiagramHelper.h"

#include "model/CompactJson.h"
#include "model/JsonHelper.h"
#include "model/JsonRecordReader.h"
#include "platform/Analytics.h"
#include "platform/PrefsStore.h"
#include "storage/Base64.h"
#include "storage/DiagramRecordReader.h"
#include "storage/PrefsUtility.h"
#include "storage/StoreFileReader.h"
#include "storage/StoreKeys.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace relmap {

namespace {

using Json = nlohmann::ordered_json;

// An entry as it was when read from the store or last written there.
struct StoredState
{
    std::weak_ptr<Diagram> entry;
    QString name, detail, link, userId, userName;
    Category category = Category::Private;
    DiagramPicture image;

    explicit StoredState(const DiagramPtr &d)
        : entry(d), name(d->Name), detail(d->Detail), link(d->Link), userId(d->UserId), userName(d->UserName),
          category(d->Category), image(d->Image)
    {
    }
    bool Holds(const DiagramPtr &d) const
    {
        return entry.lock() == d && d->DiagramJson.isStored() && name == d->Name && detail == d->Detail &&
               link == d->Link && userId == d->UserId && userName == d->UserName && category == d->Category &&
               image == d->Image;
    }
};

// What the last load saw: the id list as stored, which of its records it could not read (also
// those whose diagram text turned out damaged when read later), and what each entry's record holds.
struct LoadMemory
{
    QStringList loadedOrder;
    QSet<QString> unreadable;
    QStringList damagedTexts;
    // By identifier; an id list that names a record twice gives two entries of one identifier.
    QHash<QString, std::vector<StoredState>> stored;
    // Records a worker is writing or has written, not listed yet: a save meanwhile keeps them.
    QSet<QString> writtenApart;

    void Remember(const DiagramPtr &d)
    {
        std::vector<StoredState> &states = stored[d->ID];
        std::erase_if(states, [&](const StoredState &s) { return s.entry.expired() || s.entry.lock() == d; });
        states.emplace_back(d);
    }
};

LoadMemory &Memory()
{
    static LoadMemory memory;
    return memory;
}

void LogError(const char *place, const QString &message)
{
    Analytics::LogEvent(QStringLiteral("error_event"), {{QString::fromLatin1(place), message}});
}

// The entries' identifiers with each unreadable one put back after the nearest entry that preceded
// it when it was loaded.
QStringList IdListWithUnreadable(const DiagramList &diagrams)
{
    QStringList ids;
    ids.reserve(qsizetype(diagrams.size()));
    for (const DiagramPtr &d : diagrams)
        ids.append(d->ID);
    const LoadMemory &memory = Memory();
    if (memory.unreadable.isEmpty())
        return ids;
    for (qsizetype i = 0; i < memory.loadedOrder.size(); ++i) {
        const QString &id = memory.loadedOrder[i];
        if (!memory.unreadable.contains(id) || ids.contains(id))
            continue;
        qsizetype at = 0;
        for (qsizetype j = i - 1; j >= 0; --j) {
            const qsizetype found = ids.indexOf(memory.loadedOrder[j]);
            if (found >= 0) {
                at = found + 1;
                break;
            }
        }
        ids.insert(at, id);
    }
    return ids;
}

// Every entry for saveID "" that changed since it was read or written (or was never stored), else
// the one with that identifier.
bool ShouldWrite(const DiagramPtr &d, const QString &saveID)
{
    if (!saveID.isEmpty())
        return d->ID == saveID;
    const auto it = Memory().stored.constFind(d->ID);
    return it == Memory().stored.cend() ||
           std::none_of(it->cbegin(), it->cend(), [&](const StoredState &s) { return s.Holds(d); });
}

// After a commit: the entries written now hold what their records hold.
void RememberWritten(const DiagramList &written)
{
    LoadMemory &memory = Memory();
    for (const DiagramPtr &d : written) {
        d->DiagramJson.MarkStored();
        memory.Remember(d);
        // A record written from memory replaces whatever could not be read under its key.
        memory.unreadable.remove(d->ID);
        memory.damagedTexts.removeAll(d->ID);
    }
}

QString TooLargeText(const Diagram &d, const std::string &record)
{
    return QStringLiteral("The diagram \"%1\" is too large to be stored: its record would be %2 MB, "
                          "and one record holds at most %3 MB.")
        .arg(d.Name, QString::number(record.size() / 1000000),
             QString::number(SaveDiagramHelper::RecordLimitBytes() / 1000000));
}

// Writes the records and the id list into the store's open transaction; the caller commits.
bool WriteRecords(PrefsStore &store, const DiagramList &written, const QStringList &idList, bool removeDropped,
                  QString *error)
{
    auto fail = [&](const QString &message) {
        *error = message;
        return false;
    };
    for (const DiagramPtr &d : written) {
        if (d->ID.isEmpty())
            return fail(QStringLiteral("A diagram without an identifier cannot be stored."));
        // What could not be read stays in the store as it is, never replaced by what was read of it.
        if (QString problem; !d->DiagramJson.Load(&problem))
            return fail(QStringLiteral("The diagram text of %1 cannot be read (%2); its record is kept as stored.")
                            .arg(d->ID, problem));
        const std::string record = SaveDiagramHelper::MakeRecordUtf8(*d, QDateTime::currentDateTime());
        if (qint64(record.size()) > SaveDiagramHelper::RecordLimitBytes())
            return fail(TooLargeText(*d, record));
        if (!store.SetUtf8(StoreKeys::RecordKey(d->ID), QByteArrayView(record.data(), qsizetype(record.size()))))
            return fail(store.lastError());
    }
    if (removeDropped && store.HasKey(StoreKeys::kIdList)) {
        // A damaged old list names nothing we could safely remove.
        if (const auto previous = PrefsUtility::LoadList(StoreKeys::kIdList)) {
            const QSet<QString> kept(idList.cbegin(), idList.cend());
            for (const QString &id : *previous) {
                if (!id.isEmpty() && !kept.contains(id) && !Memory().writtenApart.contains(id) &&
                    !store.DeleteKey(StoreKeys::RecordKey(id)))
                    return fail(store.lastError());
            }
        }
    }
    if (!store.SetString(StoreKeys::kIdList, PrefsUtility::Serialize(idList)))
        return fail(store.lastError());
    return true;
}

// The identifiers of every "ds"-plus-identifier record, in key order.
QStringList RecordIdsInStore(const PrefsStore &store)
{
    QStringList ids;
    for (const QString &key : store.Keys()) {
        if (key.size() == StoreKeys::kIdList.size() + 32 && key.startsWith(StoreKeys::kIdList))
            ids.append(key.mid(StoreKeys::kIdList.size()));
    }
    ids.sort();
    return ids;
}

// The picture of a record from the bytes of its text, known to decode. A PNG keeps only its text
// until it is drawn, so a long list does not hold every thumbnail's pixels; other forms are kept
// decoded, as they are written back as PNG.
bool PictureFromBytes(const QByteArray &text, DiagramPicture *out, QString *error)
{
    *out = DiagramPicture();
    if (text.isEmpty())
        return true;
    auto fail = [&](const QString &message) {
        *error = QStringLiteral("The record's picture cannot be read: %1").arg(message);
        return false;
    };
    const auto bytes = DecodeBase64(text);
    if (!bytes)
        return fail(QStringLiteral("The picture text is not valid Base64."));
    QString pictureError;
    TexturePtr picture = Texture2D::Decode(*bytes, &pictureError);
    if (!picture)
        return fail(pictureError);
    if ((*bytes).startsWith("\x89PNG\r\n\x1a\n"))
        *out = DiagramPicture::FromPngBase64(QString::fromLatin1(text));
    else
        *out = std::move(picture);
    return true;
}

// A damaged diagram text found when it is read late is listed as unreadable from then on.
void NoteDamagedText(const QString &id, const QString &error)
{
    LoadMemory &memory = Memory();
    if (!memory.damagedTexts.contains(id))
        memory.damagedTexts.append(id);
    LogError("SaveDiagramHelper.LoadDiagram", QStringLiteral("Diagram %1: %2").arg(id, error));
}

// The diagram text of the record under id, read from the store now.
bool ReadStoredText(const QString &id, QString *text, QString *error)
{
    PrefsStore *store = PrefsStore::Instance();
    if (!store) {
        *error = QStringLiteral("The preference store is not open.");
        return false;
    }
    StoreFileReader reader(store->fileName());
    std::string buffer;
    size_t size = 0;
    DiagramRecordFields fields;
    if (!reader.Read(StoreKeys::RecordKey(id), &buffer, &size, DiagramRecordReader::kPadding)) {
        *error = reader.error();
        return false;
    }
    if (!DiagramRecordReader::Read(std::string_view(buffer.data(), size), true, &fields, error)) {
        NoteDamagedText(id, *error);
        return false;
    }
    *text = std::move(fields.DiagramJson);
    return true;
}

// The entry of a stored record with its diagram text left in the store; the key's identifier is
// the entry's. Runs on any thread.
std::optional<Diagram> SummaryFromRecord(std::string_view record, const QString &id, const QString &updateAt,
                                         SystemLanguage language, QString *error)
{
    DiagramRecordFields fields;
    if (!DiagramRecordReader::Read(record, false, &fields, error))
        return std::nullopt;
    Diagram diagram(language);
    if (!PictureFromBytes(fields.ImageBase64, &diagram.Image, error))
        return std::nullopt;
    // The key is what the id list and the store agree on. A record that lost its "ID" would make
    // every later save fail, and one carrying another entry's would overwrite that entry.
    diagram.ID = id;
    diagram.Name = std::move(fields.Name);
    diagram.Detail = std::move(fields.Detail);
    diagram.Link = std::move(fields.Link);
    diagram.Category = Category(fields.Category);
    diagram.UserId = std::move(fields.UserId);
    diagram.UserName = std::move(fields.UserName);
    diagram.DiagramJson = StoredText::Deferred([id](QString *text, QString *problem) {
        return ReadStoredText(id, text, problem);
    });
    diagram.UpdateAt = updateAt;
    return diagram;
}

} // namespace

namespace {
std::atomic<qint64> g_recordLimitForTests{0};
}

qint64 SaveDiagramHelper::RecordLimitBytes()
{
    const qint64 set = g_recordLimitForTests.load();
    return set > 0 ? set : kMaxRecordBytes;
}

void SaveDiagramHelper::SetRecordLimitForTests(qint64 bytes)
{
    g_recordLimitForTests.store(bytes);
}

void SaveDiagramHelper::LeaveTextInStore(Diagram &entry)
{
    const QString id = entry.ID;
    entry.DiagramJson = StoredText::Deferred([id](QString *text, QString *problem) {
        return ReadStoredText(id, text, problem);
    });
}

QString SaveDiagramHelper::TimeStamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

bool SaveDiagramHelper::SaveDiagram(const DiagramList &diagrams, const QString &saveID)
{
    PrefsStore *store = PrefsStore::Instance();
    QString error;
    if (!store) {
        error = QStringLiteral("The preference store is not open.");
    } else if (std::any_of(diagrams.cbegin(), diagrams.cend(), [](const DiagramPtr &d) { return d->ID.isEmpty(); })) {
        // "ds" alone is the id list: an entry without identifier would overwrite it.
        error = QStringLiteral("A diagram without an identifier cannot be stored.");
    } else {
        DiagramList written;
        for (const DiagramPtr &d : diagrams)
            if (ShouldWrite(d, saveID))
                written.push_back(d);
        if (WriteRecords(*store, written, IdListWithUnreadable(diagrams), true, &error) &&
            PrefsUtility::Save(&error)) {
            RememberWritten(written);
            return true;
        }
    }
    if (store)
        store->Rollback();
    LogError("SaveDiagramHelper.SaveDiagram", error);
    return false;
}

std::optional<SaveDiagramHelper::Apart> SaveDiagramHelper::BeginApart(const DiagramList &diagrams,
                                                                      const QString &id, QString *error)
{
    PrefsStore *store = PrefsStore::Instance();
    // The worker's commit waits for none of ours: what is pending goes first.
    if (!store)
        *error = QStringLiteral("The preference store is not open.");
    if (!store || !PrefsUtility::Save(error)) {
        LogError("SaveDiagramHelper.SaveDiagram", *error);
        return std::nullopt;
    }
    QStringList ids = IdListWithUnreadable(diagrams);
    ids.append(id);
    Memory().writtenApart.insert(id);
    return Apart{store->fileName(), id, PrefsUtility::Serialize(ids), QDateTime::currentDateTime()};
}

bool SaveDiagramHelper::WriteApart(const Apart &apart, const Diagram &entry,
                                   const std::function<bool()> &keepGoing, QString *error)
{
    if (apart.id.isEmpty() || entry.ID != apart.id) {
        *error = QStringLiteral("A diagram without an identifier cannot be stored.");
        return false;
    }
    const std::string record = MakeRecordUtf8(entry, apart.now);
    if (qint64(record.size()) > RecordLimitBytes()) {
        *error = TooLargeText(entry, record);
        return false;
    }
    const QByteArray idList = apart.idList.toUtf8();
    return PrefsStore::WriteApart(
        apart.fileName,
        {{StoreKeys::RecordKey(apart.id), QByteArrayView(record.data(), qsizetype(record.size()))},
         {StoreKeys::kIdList, idList}},
        keepGoing, error);
}

bool SaveDiagramHelper::AdoptWritten(DiagramList &diagrams, const DiagramPtr &entry)
{
    Memory().writtenApart.remove(entry->ID);
    diagrams.push_back(entry);
    RememberWritten({entry});
    LeaveTextInStore(*entry);
    PrefsStore *store = PrefsStore::Instance();
    QString error;
    if (!store)
        error = QStringLiteral("The preference store is not open.");
    else if (!store->SetString(StoreKeys::kIdList, PrefsUtility::Serialize(IdListWithUnreadable(diagrams))))
        error = store->lastError();
    else if (PrefsUtility::Save(&error))
        return true;
    if (store)
        store->Rollback();
    LogError("SaveDiagramHelper.SaveDiagram", error);
    return false;
}

void SaveDiagramHelper::AbandonApart(const Apart &apart, const QString &error)
{
    Memory().writtenApart.remove(apart.id);
    if (!error.isEmpty())
        LogError("SaveDiagramHelper.SaveDiagram", error);
}

bool SaveDiagramHelper::DeleteDiagram(const DiagramList &diagrams, const QString &deletedID)
{
    PrefsStore *store = PrefsStore::Instance();
    QString error;
    const QStringList ids = IdListWithUnreadable(diagrams);
    if (!store) {
        error = QStringLiteral("The preference store is not open.");
    } else if (ids.contains(deletedID)) {
        error = QStringLiteral("The diagram %1 is still in the list.").arg(deletedID);
    } else if (!deletedID.isEmpty() && !store->DeleteKey(StoreKeys::RecordKey(deletedID))) {
        error = store->lastError();
    } else if (!store->SetString(StoreKeys::kIdList, PrefsUtility::Serialize(ids))) {
        error = store->lastError();
    } else if (PrefsUtility::Save(&error)) {
        Memory().stored.remove(deletedID);
        Memory().damagedTexts.removeAll(deletedID);
        return true;
    }
    if (store)
        store->Rollback();
    LogError("SaveDiagramHelper.SaveDiagram", error);
    return false;
}

bool SaveDiagramHelper::StoreConverted(const DiagramList &entries, QString *error)
{
    PrefsStore *store = PrefsStore::Instance();
    if (!store) {
        *error = QStringLiteral("The preference store is not open.");
        return false;
    }
    QStringList ids;
    for (const DiagramPtr &d : entries)
        ids.append(d->ID);
    // Entries already in the per-record layout stay listed after the converted ones.
    if (const auto existing = PrefsUtility::LoadList(StoreKeys::kIdList)) {
        for (const QString &id : *existing)
            if (!ids.contains(id))
                ids.append(id);
    }
    if (!WriteRecords(*store, entries, ids, false, error) ||
        !store->DeleteKey(StoreKeys::kOlderLayout) || !PrefsUtility::Save(error)) {
        if (error->isEmpty())
            *error = store->lastError();
        store->Rollback();
        return false;
    }
    return true;
}

bool SaveDiagramHelper::LoadDiagram(DiagramList &diagrams)
{
    diagrams = DiagramList();
    Memory() = LoadMemory();
    bool ok = true;
    QString error;
    if (!PrefsUtility::ConvertDiagramsToNewList(&error)) {
        LogError("SaveDiagramHelper.LoadDiagram", error);
        ok = false;
    }
    PrefsStore *store = PrefsStore::Instance();
    if (!store || !store->HasKey(StoreKeys::kIdList))
        return ok;
    auto ids = PrefsUtility::LoadList(StoreKeys::kIdList, &error);
    if (!ids) {
        // Without its id list every diagram would vanish from the list, and the next save would
        // write a list naming only the new ones: go on with the records that are there.
        LogError("SaveDiagramHelper.LoadDiagram", error);
        ok = false;
        ids = RecordIdsInStore(*store);
    }
    LoadMemory &memory = Memory();
    memory.loadedOrder = *ids;
    const size_t count = size_t(ids->size());
    // Local time and the system locale are read here: neither is safe to read from the workers.
    const QString now = TimeStamp(QDateTime::currentDateTime());
    const SystemLanguage language = CurrentSystemLanguage();
    std::vector<std::optional<Diagram>> entries(count);
    std::vector<QString> errors(count);
    // Each worker reads records through a connection of its own and reads their summaries, leaving
    // the diagram texts in the store; entries and messages keep the order of the id list.
    const QString file = store->fileName();
    std::atomic<size_t> next = 0;
    auto work = [&] {
        StoreFileReader reader(file);
        std::string buffer;
        for (size_t i; (i = next++) < count;) {
            const QString &id = ids->at(qsizetype(i));
            size_t size = 0;
            if (!reader.Read(StoreKeys::RecordKey(id), &buffer, &size, DiagramRecordReader::kPadding)) {
                errors[i] = reader.error();
                continue;
            }
            entries[i] = SummaryFromRecord(std::string_view(buffer.data(), size), id, now, language, &errors[i]);
        }
        // A large record's buffer is not kept for the next load.
        std::string().swap(buffer);
    };
    const size_t workers = std::min<size_t>({count, std::max(1u, std::thread::hardware_concurrency()),
                                                SaveDiagramHelper::kLoadThreads});
    {
        std::vector<std::jthread> pool;
        for (size_t w = 1; w < workers; ++w)
            pool.emplace_back(work);
        work();
    }
    for (size_t i = 0; i < count; ++i) {
        const QString &id = ids->at(qsizetype(i));
        if (!entries[i]) {
            memory.unreadable.insert(id);
            LogError("SaveDiagramHelper.LoadDiagram", QStringLiteral("Diagram %1: %2").arg(id, errors[i]));
            ok = false;
            continue;
        }
        auto entry = std::make_shared<Diagram>(std::move(*entries[i]));
        entries[i].reset();
        memory.Remember(entry);
        diagrams.push_back(std::move(entry));
    }
    return ok;
}

QString SaveDiagramHelper::MakeJsonFromDiagram(const Diagram &diagram)
{
    return MakeJsonFromDiagram(diagram, QDateTime::currentDateTime());
}

QString SaveDiagramHelper::MakeJsonFromDiagram(const Diagram &diagram, const QDateTime &now)
{
    return QString::fromStdString(MakeRecordUtf8(diagram, now));
}

std::string SaveDiagramHelper::MakeRecordUtf8(const Diagram &diagram, const QDateTime &now)
{
    const QString stamp = TimeStamp(now);
    CompactJson json;
    auto text = [&](const char *key, const QString &value) {
        json.Key(key);
        json.String(value.toStdString());
    };
    const QString &diagramText = diagram.DiagramJson;
    json.text().reserve(size_t(diagramText.size()) + size_t(diagramText.size()) / 8 + 1024);
    json.BeginObject();
    text("ID", diagram.ID);
    text("ImageBase64", diagram.Image.PngBase64());
    text("Name", diagram.Name);
    text("Detail", diagram.Detail);
    text("Link", diagram.Link);
    json.Key("Category");
    json.Integer(int(diagram.Category));
    {
        // The diagram text is most of the record: made UTF-8 a piece at a time into a string of its
        // own size (a whole-text conversion reserves three bytes a character), and freed at once.
        std::string utf8;
        utf8.reserve(size_t(diagramText.size()));
        constexpr qsizetype kPiece = 1 << 20;
        for (qsizetype at = 0; at < diagramText.size();) {
            qsizetype n = std::min(kPiece, diagramText.size() - at);
            if (at + n < diagramText.size() && diagramText[at + n - 1].isHighSurrogate())
                --n; // a pair stays whole
            const QByteArray piece = QStringView(diagramText).sliced(at, n).toUtf8();
            utf8.append(piece.constData(), size_t(piece.size()));
            at += n;
        }
        json.Key("DiagramJson");
        json.String(utf8);
    }
    text("UpdateAt", stamp);
    text("UserId", diagram.UserId);
    text("UserName", diagram.UserName);
    json.Key("Language");
    json.Integer(int(CurrentSystemLanguage()));
    text("OrderCategory", CategoryName(diagram.Category) + QLatin1Char(',') + stamp);
    json.EndObject();
    return std::move(json.text());
}

std::optional<Diagram> SaveDiagramHelper::MakeDiagramFromJson(const QString &text, QString *error)
{
    return MakeDiagramFromJson(text, TimeStamp(QDateTime::currentDateTime()), CurrentSystemLanguage(), error);
}

std::optional<Diagram> SaveDiagramHelper::MakeDiagramFromJson(const QString &text, const QString &updateAt,
                                                              SystemLanguage language, QString *error)
{
    auto fail = [&](const QString &message) -> std::optional<Diagram> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (text.isEmpty())
        return fail(QStringLiteral("The record is empty or missing."));
    const Json j = Json::parse(text.toStdString(), nullptr, false);
    if (j.is_discarded())
        return fail(QStringLiteral("The record is not valid JSON."));
    JsonRecordReader in(j, QStringLiteral("The record"));
    Diagram diagram(language);
    QString image;
    in.text("ID", diagram.ID);
    in.text("ImageBase64", image);
    in.text("Detail", diagram.Detail);
    in.text("Link", diagram.Link);
    in.enumeration("Category", diagram.Category);
    in.text("Name", diagram.Name);
    QString diagramText;
    in.text("DiagramJson", diagramText);
    diagram.DiagramJson = std::move(diagramText);
    in.text("UserId", diagram.UserId);
    in.text("UserName", diagram.UserName);
    if (!in.ok())
        return fail(in.error());
    // Base64 is ASCII: anything else fails to decode either way.
    QString pictureError;
    if (!PictureFromBytes(image.toLatin1(), &diagram.Image, &pictureError))
        return fail(pictureError);
    diagram.UpdateAt = updateAt;
    return diagram;
}

QStringList SaveDiagramHelper::UnreadableIds()
{
    QStringList ids;
    for (const QString &id : Memory().loadedOrder)
        if (Memory().unreadable.contains(id) && !ids.contains(id))
            ids.append(id);
    for (const QString &id : Memory().damagedTexts)
        if (!ids.contains(id))
            ids.append(id);
    return ids;
}

void SaveDiagramHelper::ResetForTests()
{
    Memory() = LoadMemory();
}

} // namespace relmap
