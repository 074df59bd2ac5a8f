#include "storage/SaveDiagramHelper.h"

#include "model/JsonHelper.h"
#include "model/JsonRecordReader.h"
#include "platform/Analytics.h"
#include "platform/PrefsStore.h"
#include "storage/PrefsUtility.h"
#include "storage/ReadAndParse.h"
#include "storage/StoreKeys.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace relmap {

namespace {

using Json = nlohmann::ordered_json;

// What the last load saw: the id list as stored, and which of its records it could not read.
struct LoadMemory
{
    QStringList loadedOrder;
    QSet<QString> unreadable;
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

// Writes the records and the id list into the store's open transaction; the caller commits.
bool WriteRecords(PrefsStore &store, const DiagramList &diagrams, const QString &saveID,
                  const QStringList &idList, bool removeDropped, QString *error)
{
    auto fail = [&](const QString &message) {
        *error = message;
        return false;
    };
    for (const DiagramPtr &d : diagrams) {
        // "ds" alone is the id list: an entry without identifier would overwrite it.
        if (d->ID.isEmpty())
            return fail(QStringLiteral("A diagram without an identifier cannot be stored."));
        if (!saveID.isEmpty() && d->ID != saveID)
            continue;
        if (!store.SetString(StoreKeys::RecordKey(d->ID), SaveDiagramHelper::MakeJsonFromDiagram(*d)))
            return fail(store.lastError());
    }
    if (removeDropped && store.HasKey(StoreKeys::kIdList)) {
        // A damaged old list names nothing we could safely remove.
        if (const auto previous = PrefsUtility::LoadList(StoreKeys::kIdList)) {
            const QSet<QString> kept(idList.cbegin(), idList.cend());
            for (const QString &id : *previous) {
                if (!id.isEmpty() && !kept.contains(id) && !store.DeleteKey(StoreKeys::RecordKey(id)))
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

} // namespace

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
    } else if (WriteRecords(*store, diagrams, saveID, IdListWithUnreadable(diagrams), true, &error) &&
               PrefsUtility::Save(&error)) {
        // A record written from memory replaces whatever could not be read under its key.
        for (const DiagramPtr &d : diagrams)
            if (saveID.isEmpty() || d->ID == saveID)
                Memory().unreadable.remove(d->ID);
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
    if (!WriteRecords(*store, entries, QString(), ids, false, error) ||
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
    // The store is read on this thread (its connection belongs to it); the records are parsed and
    // their pictures decoded on others. Entries and messages keep the order of the id list.
    const size_t count = size_t(ids->size());
    // Local time and the system locale are read here: neither is safe to read from the workers.
    const QString now = TimeStamp(QDateTime::currentDateTime());
    const SystemLanguage language = CurrentSystemLanguage();
    std::vector<std::optional<Diagram>> entries(count);
    std::vector<QString> errors(count);
    ReadAndParse(
        count, [&](size_t i) { return store->GetString(StoreKeys::RecordKey(ids->at(qsizetype(i)))); },
        [&](size_t i, QString text) { entries[i] = MakeDiagramFromJson(text, now, language, &errors[i]); });
    for (size_t i = 0; i < count; ++i) {
        const QString &id = ids->at(qsizetype(i));
        if (!entries[i]) {
            memory.unreadable.insert(id);
            LogError("SaveDiagramHelper.LoadDiagram", QStringLiteral("Diagram %1: %2").arg(id, errors[i]));
            ok = false;
            continue;
        }
        // The key is what the id list and the store agree on. A record that lost its "ID" would make
        // every later save fail, and one carrying another entry's would overwrite that entry.
        entries[i]->ID = id;
        diagrams.push_back(std::make_shared<Diagram>(std::move(*entries[i])));
        entries[i].reset();
    }
    return ok;
}

QString SaveDiagramHelper::MakeJsonFromDiagram(const Diagram &diagram)
{
    return MakeJsonFromDiagram(diagram, QDateTime::currentDateTime());
}

QString SaveDiagramHelper::MakeJsonFromDiagram(const Diagram &diagram, const QDateTime &now)
{
    using namespace JsonForms;
    const QString stamp = TimeStamp(now);
    Json j = Json::object();
    j["ID"] = Text(diagram.ID);
    j["ImageBase64"] = Text(diagram.Image.PngBase64());
    j["Name"] = Text(diagram.Name);
    j["Detail"] = Text(diagram.Detail);
    j["Link"] = Text(diagram.Link);
    j["Category"] = int(diagram.Category);
    j["DiagramJson"] = Text(diagram.DiagramJson);
    j["UpdateAt"] = Text(stamp);
    j["UserId"] = Text(diagram.UserId);
    j["UserName"] = Text(diagram.UserName);
    j["Language"] = int(CurrentSystemLanguage());
    j["OrderCategory"] = Text(CategoryName(diagram.Category) + QLatin1Char(',') + stamp);
    return Dump(j);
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
    in.text("DiagramJson", diagram.DiagramJson);
    in.text("UserId", diagram.UserId);
    in.text("UserName", diagram.UserName);
    if (!in.ok())
        return fail(in.error());
    QString pictureError;
    TexturePtr picture;
    if (!JsonHelper::Base64StringToPicture(image, &picture, &pictureError))
        return fail(QStringLiteral("The record's picture cannot be read: %1").arg(pictureError));
    // Read, the picture is known to decode; a PNG keeps only its text until it is drawn, so a long
    // list does not hold every thumbnail's pixels. Other forms are kept decoded, as they are
    // written back as PNG.
    if (picture && picture->HasCachedEncoding())
        diagram.Image = DiagramPicture::FromPngBase64(picture->PngBase64());
    else
        diagram.Image = std::move(picture);
    diagram.UpdateAt = updateAt;
    return diagram;
}

QStringList SaveDiagramHelper::UnreadableIds()
{
    QStringList ids;
    for (const QString &id : Memory().loadedOrder)
        if (Memory().unreadable.contains(id) && !ids.contains(id))
            ids.append(id);
    return ids;
}

void SaveDiagramHelper::ResetForTests()
{
    Memory() = LoadMemory();
}

} // namespace relmap
