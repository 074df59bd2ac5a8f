/*
 * Stores a list of texts as one string value in the preference store. Saving turns the list into
 * NRBF bytes, then Base64, sets the value and commits; loading reverses the encoding and stops at
 * the first step that fails. Failures return false or no value, with a message if the caller
 * passed somewhere to put it. Converting the older layout uses the same loading path, then leaves
 * writing and committing to SaveDiagramHelper.
 */
#include "storage/PrefsUtility.h"

#include "platform/PrefsStore.h"
#include "storage/NrbfStringList.h"
#include "storage/SaveDiagramHelper.h"
#include "storage/StoreKeys.h"

namespace relmap {

namespace {

// Returns false whatever happens, so a bool method can set its message and leave in one statement;
// a null error drops the message.
bool Fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

QString PrefsUtility::Serialize(const QStringList &list)
{
    return QString::fromLatin1(NrbfStringList::Write(list).toBase64());
}

std::optional<QStringList> PrefsUtility::Deserialize(const QString &text, QString *error)
{
    // Without this option Qt skips invalid characters, and damaged text would reach the NRBF
    // reader as different bytes.
    const auto bytes =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes) {
        Fail(error, QStringLiteral("The list value is not valid Base64."));
        return std::nullopt;
    }
    QString readError;
    auto list = NrbfStringList::Read(*bytes, &readError);
    if (!list)
        Fail(error, QStringLiteral("The list value cannot be read: %1").arg(readError));
    return list;
}

bool PrefsUtility::SaveList(const QString &key, const QStringList &list, QString *error)
{
    PrefsStore *store = PrefsStore::Instance();
    if (!store)
        return Fail(error, QStringLiteral("The preference store is not open."));
    if (!store->SetString(key, Serialize(list)))
        return Fail(error, store->lastError());
    return Save(error);
}

std::optional<QStringList> PrefsUtility::LoadList(const QString &key, QString *error)
{
    PrefsStore *store = PrefsStore::Instance();
    if (!store) {
        Fail(error, QStringLiteral("The preference store is not open."));
        return std::nullopt;
    }
    // An absent key gives an empty list and no error, so only a missing optional tells the caller
    // of damage.
    if (!store->HasKey(key))
        return QStringList{};
    QString readError;
    auto list = Deserialize(store->GetString(key), &readError);
    if (!list)
        Fail(error, QStringLiteral("\"%1\": %2").arg(key, readError));
    return list;
}

bool PrefsUtility::Save(QString *error)
{
    PrefsStore *store = PrefsStore::Instance();
    if (!store)
        return Fail(error, QStringLiteral("The preference store is not open."));
    if (!store->Save())
        return Fail(error, store->lastError());
    return true;
}

bool PrefsUtility::ConvertDiagramsToNewList(QString *error)
{
    PrefsStore *store = PrefsStore::Instance();
    if (!store)
        return Fail(error, QStringLiteral("The preference store is not open."));
    // StoreConverted deletes this key in the commit that writes the new records, so once
    // converted, later calls end here.
    if (!store->HasKey(StoreKeys::kOlderLayout))
        return true;
    const auto texts = LoadList(StoreKeys::kOlderLayout, error);
    if (!texts)
        return false;
    DiagramList entries;
    // Every record is parsed before anything is written, so a bad one returns with the store
    // unchanged. Messages count from 1: index 0 is "Record 1".
    for (qsizetype i = 0; i < texts->size(); ++i) {
        QString readError;
        auto entry = SaveDiagramHelper::MakeDiagramFromJson(texts->at(i), &readError);
        if (!entry)
            return Fail(error, QStringLiteral("Record %1 of \"Diagrams\": %2").arg(i + 1).arg(readError));
        entries.push_back(std::make_shared<Diagram>(std::move(*entry)));
    }
    return SaveDiagramHelper::StoreConverted(entries, error);
}

} // namespace relmap
