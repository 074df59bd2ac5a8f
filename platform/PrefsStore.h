#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace relmap {

// The preference store: text and integer values by key in one SQLite file (WAL). Writes go into an
// open transaction that Save() commits, so everything written between two saves lands together or
// not at all. A file that cannot be opened or is damaged is reported and never overwritten or deleted.
class PrefsStore
{
public:
    // Opens (or creates) the store file. On failure returns none and sets error to a message that
    // names the file.
    static std::unique_ptr<PrefsStore> Open(const QString &fileName, QString *error = nullptr);
    ~PrefsStore();

    PrefsStore(const PrefsStore &) = delete;
    PrefsStore &operator=(const PrefsStore &) = delete;

    // The store the app uses (class-wide, as the text's static preference API); none until set.
    static PrefsStore *Instance();
    static void SetInstance(PrefsStore *store);

    bool HasKey(const QString &key) const;
    QString GetString(const QString &key, const QString &defaultValue = QString()) const;
    int GetInt(const QString &key, int defaultValue = 0) const;
    QStringList Keys() const;

    // Each returns false and sets lastError() when the database refuses the write.
    bool SetString(const QString &key, const QString &value);
    // The same for a text already in UTF-8 (as the store keeps it), without a copy in UTF-16.
    bool SetUtf8(const QString &key, QByteArrayView utf8);
    bool SetInt(const QString &key, int value);
    bool DeleteKey(const QString &key);
    bool DeleteAll();

    // For a worker thread: the texts (UTF-8) written under their keys through a connection of its
    // own, in one commit that waits for any the store's own connection has under way, so that a text
    // of hundreds of MB costs the main thread no frame. Give the store's own pending writes to Save()
    // first. keepGoing, asked just before the commit, can still drop it all. False with error.
    static bool WriteApart(const QString &fileName,
                           const std::vector<std::pair<QString, QByteArrayView>> &texts,
                           const std::function<bool()> &keepGoing, QString *error);

    // Commits the pending writes. False (with lastError()) when the commit fails; the pending writes
    // are then rolled back and the file keeps its last committed state.
    bool Save();
    // Drops the pending writes.
    void Rollback();

    QString lastError() const;
    QString fileName() const;

private:
    PrefsStore();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace relmap
