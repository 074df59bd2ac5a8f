#pragma once

#include "model/Diagram.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

namespace relmap {

// Writes and reads the diagram entries in the preference store: one JSON record per diagram under
// "ds" + its identifier, and the id list under "ds". Works on PrefsStore::Instance().
//
// Records that cannot be read stay where they are: their identifiers are remembered from the last
// load and written back into the id list at their places, so no later save drops them.
class SaveDiagramHelper
{
public:
    // Threads that read the store at a load (fewer on a smaller machine); each holds one record and
    // its parser's buffers at a time.
    static constexpr size_t kLoadThreads = 12;
    // The longest record the store's database takes, in bytes of UTF-8 (records are handed to it
    // so): SQLite's length limit. A longer one is refused with our own message before it sees it.
    static constexpr qint64 kMaxRecordBytes = 1000000000;
    // The limit saves and imports hold to: kMaxRecordBytes, or a smaller one a test sets (0 resets).
    static qint64 RecordLimitBytes();
    static void SetRecordLimitForTests(qint64 bytes);

    // A new entry stored as SaveDiagram(diagrams + entry, its id) stores it, but with its record
    // made and written on a worker, so that a family tree's record of hundreds of MB costs the main
    // thread no frame. BeginApart (main thread) commits the store's pending writes and notes the id
    // list to come; WriteApart (the worker) makes the record and writes it with that list in one
    // commit of its own; AdoptWritten (main thread) lists the entry, its text left in the store, and
    // writes the id list again over any save made meanwhile, which never removes the record on the
    // way. A failed or stopped WriteApart leaves the store as it was.
    struct Apart
    {
        QString fileName;
        QString id;
        QString idList;
        QDateTime now;
    };
    // None after logging "error_event" when the store cannot take the write.
    static std::optional<Apart> BeginApart(const DiagramList &diagrams, const QString &id, QString *error);
    static bool WriteApart(const Apart &apart, const Diagram &entry, const std::function<bool()> &keepGoing,
                           QString *error);
    // False after logging "error_event" when the id list cannot be written; the entry is listed
    // all the same, as its record and an id list naming it were committed.
    static bool AdoptWritten(DiagramList &diagrams, const DiagramPtr &entry);
    // After a WriteApart that failed (error, logged as "error_event" here on the main thread) or
    // was stopped (no error).
    static void AbandonApart(const Apart &apart, const QString &error);

    // Stores the entry with saveID, or for "" every entry that changed since it was read or last
    // written (or was never stored), and the id list, in one commit; records of entries no longer
    // in the list are removed in the same commit. An entry whose diagram text could not be read is
    // never written over (a save naming it fails). False after logging "error_event"; the store
    // then keeps its previous state whole.
    static bool SaveDiagram(const DiagramList &diagrams, const QString &saveID);
    // After deletedID was taken out of diagrams: removes its record and writes the id list, in one
    // commit, and nothing else. False after logging "error_event", the store as it was.
    static bool DeleteDiagram(const DiagramList &diagrams, const QString &deletedID);
    // Converts the older layout, then reads every entry of the id list into diagrams (a new list):
    // each record's members but its diagram text, which the entry reads from the store when it is
    // first used. False after logging "error_event" when anything could not be read; diagrams then
    // holds every entry that could.
    static bool LoadDiagram(DiagramList &diagrams);

    // After a save of the entry: its diagram text is let go and read from its record when next used
    // (an imported family tree's text is hundreds of MB).
    static void LeaveTextInStore(Diagram &entry);

    static QString MakeJsonFromDiagram(const Diagram &diagram);
    // The same record as the UTF-8 the store keeps, made without a UTF-16 copy of it.
    static std::string MakeRecordUtf8(const Diagram &diagram, const QDateTime &now);
    static QString MakeJsonFromDiagram(const Diagram &diagram, const QDateTime &now);
    // A new entry from a stored record; it takes the time of reading and the device's language.
    static std::optional<Diagram> MakeDiagramFromJson(const QString &text, QString *error = nullptr);
    // The same with the time stamp and language given, so that it can run off the main thread.
    static std::optional<Diagram> MakeDiagramFromJson(const QString &text, const QString &updateAt,
                                                      SystemLanguage language, QString *error);

    // Identifiers of the records the last load could not read, in id-list order, then of those whose
    // diagram text turned out damaged when it was read later.
    static QStringList UnreadableIds();
    static void ResetForTests();

    // The older layout's entries stored as records with their id list, "Diagrams" deleted, one commit.
    static bool StoreConverted(const DiagramList &entries, QString *error);

    static QString TimeStamp(const QDateTime &time);
};

} // namespace relmap
