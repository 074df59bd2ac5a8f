/*
 * Keeps typed key-value pairs in one SQLite table, mostly through a Qt connection that each store
 * opens under its own name. The first write after a commit starts a transaction, later writes join
 * it, and Save() or Rollback() ends it; reads use the same connection and so see pending writes.
 * Long texts go through SQLite's C interface on that same connection. WriteApart() shares no state
 * with a store: it opens a second connection to the file and relies on SQLite's locking to take
 * turns with the first.
 */
#include "PrefsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

namespace relmap {

namespace {

// Not owned: whoever opened the store keeps it alive, and its destructor clears this pointer if it
// still names that store.
PrefsStore *g_instance = nullptr;

// These numbers are stored in the type column, so changing one would make existing files read
// wrongly.
enum ValueType { TextValue = 0, IntValue = 1 };

// A file that exists but does not start like an SQLite database is someone else's data: never touch it.
bool looksLikeSqlite(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An empty file passes because SQLite treats it as a new database. The header's 16 bytes
    // include the closing zero, hence the explicit length in the comparison.
    const QByteArray head = file.read(16);
    return head.isEmpty() || head == QByteArray("SQLite format 3\0", 16);
}

// Inserts or replaces one text row, each step running only if the one before succeeded. The caller
// owns the connection and any transaction; message is set only on failure.
bool upsertUtf8(sqlite3 *raw, const QString &key, QByteArrayView utf8, QString *message)
{
    sqlite3_stmt *statement = nullptr;
    // SQLITE_STATIC makes SQLite use the bytes in place, so this array and the caller's utf8 must
    // both outlive the statement, which is finalized before returning.
    const QByteArray name = key.toUtf8();
    int rc =
        sqlite3_prepare_v2(raw,
                           "INSERT INTO prefs(key, type, value) VALUES(?, ?, ?) ON CONFLICT(key) DO UPDATE "
                           "SET type = excluded.type, value = excluded.value",
                           -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int(statement, 2, TextValue);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text64(statement, 3, utf8.data(), sqlite3_uint64(utf8.size()), SQLITE_STATIC,
                                 SQLITE_UTF8);
    // A finished insert reports SQLITE_DONE, not SQLITE_OK, so it is mapped to keep one success
    // value for the tests below.
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(raw);
    if (rc != SQLITE_OK)
        *message = QString::fromUtf8(sqlite3_errmsg(raw));
    sqlite3_finalize(statement);
    return rc == SQLITE_OK;
}

} // namespace

struct PrefsStore::Impl
{
    QString fileName;
    QString connection;
    QSqlDatabase db;
    // True from the first write until Save() or Rollback(); it decides whether begin() has to open
    // a transaction and whether Save() has anything to commit.
    bool inTransaction = false;
    // Successful calls do not clear it, so it is meaningful only right after a call that returned
    // false.
    QString lastError;

    bool fail(const QSqlError &error)
    {
        lastError = QStringLiteral("Preference store %1: %2").arg(fileName, error.text());
        return false;
    }

    bool exec(const QString &sql)
    {
        QSqlQuery query(db);
        if (!query.exec(sql))
            return fail(query.lastError());
        return true;
    }

    bool begin()
    {
        if (inTransaction)
            return true;
        if (!db.transaction())
            return fail(db.lastError());
        inTransaction = true;
        return true;
    }

    // The conflict clause replaces the type along with the value, so a key that held an integer
    // can become a text and the reverse.
    bool write(const QString &key, ValueType type, const QVariant &value)
    {
        if (!begin())
            return false;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO prefs(key, type, value) VALUES(?, ?, ?) "
                                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"));
        query.addBindValue(key);
        query.addBindValue(int(type));
        query.addBindValue(value);
        if (!query.exec())
            return fail(query.lastError());
        return true;
    }

    // A long text goes to SQLite as the UTF-8 it is kept in: handed over as UTF-16, SQLite would
    // first translate it into buffers twice its size (a family tree's record is hundreds of MB).
    bool writeUtf8(const QString &key, QByteArrayView utf8)
    {
        // The driver hands out its native handle in a QVariant, and the type name is checked
        // before the cast. The handle still belongs to the driver and must not be closed here.
        // Without it the text takes the ordinary route through write().
        const QVariant handle = db.driver()->handle();
        sqlite3 *raw = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                           ? *static_cast<sqlite3 *const *>(handle.constData())
                           : nullptr;
        if (!raw)
            return write(key, TextValue, QString::fromUtf8(utf8));
        if (!begin())
            return false;
        if (QString message; !upsertUtf8(raw, key, utf8, &message)) {
            lastError = QStringLiteral("Preference store %1: %2").arg(fileName, message);
            return false;
        }
        return true;
    }

    // A missing key and a failed query both give none, so callers fall back to their default in
    // either case.
    std::optional<std::pair<int, QVariant>> read(const QString &key) const
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT type, value FROM prefs WHERE key = ?"));
        query.addBindValue(key);
        if (!query.exec() || !query.next())
            return std::nullopt;
        auto result = std::make_pair(query.value(0).toInt(), query.value(1));
        query.finish();
        return result;
    }
};

PrefsStore::PrefsStore() : d(std::make_unique<Impl>()) {}

PrefsStore::~PrefsStore()
{
    if (g_instance == this)
        g_instance = nullptr;
    // A clean close keeps what was written, as the engine's store does on quit.
    if (d->inTransaction)
        Save();
    const QString connection = d->connection;
    d->db.close();
    // Qt expects no QSqlDatabase object to refer to a connection when it is removed, so the member
    // lets go of it first.
    d->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection);
}

// Checks an existing file's kind and header before SQLite opens it, then its content, and only
// then changes the journal mode or creates the table. Once the store object exists, a failing
// return destroys it, which also closes and unregisters the connection.
std::unique_ptr<PrefsStore> PrefsStore::Open(const QString &fileName, QString *error)
{
    auto report = [&](const QString &message) {
        if (error)
            *error = message;
        return nullptr;
    };
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        return report(QStringLiteral("The preference store %1 is not a file.").arg(fileName));
    if (info.exists() && !looksLikeSqlite(fileName))
        return report(QStringLiteral("The preference store %1 is damaged or not a preference store; "
                                     "it was left untouched.")
                          .arg(fileName));

    std::unique_ptr<PrefsStore> store(new PrefsStore);
    Impl &d = *store->d;
    d.fileName = fileName;
    // Qt registers connections by name for the whole process, and adding a name again replaces the
    // earlier one. A fresh id lets several stores be open at once.
    d.connection = QStringLiteral("prefs-") + QUuid::createUuid().toString(QUuid::Id128);
    d.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d.connection);
    d.db.setDatabaseName(fileName);
    if (!d.db.open())
        return report(QStringLiteral("Cannot open the preference store %1: %2").arg(fileName, d.db.lastError().text()));

    // A sound database answers with the single row "ok". Otherwise the first row describes the
    // damage and becomes the reason, unless the query itself failed and has an error text.
    QSqlQuery check(d.db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next() ||
        check.value(0).toString() != QLatin1String("ok")) {
        const QString reason = check.lastError().isValid() ? check.lastError().text() : check.value(0).toString();
        return report(QStringLiteral("The preference store %1 is damaged (%2); it was left untouched.")
                          .arg(fileName, reason));
    }
    // SQLite refuses to switch to WAL while another statement on the connection is active, so the
    // check has to end first.
    check.finish();
    // FULL makes WAL mode sync at every commit. The value column has no declared type, so SQLite
    // stores integers and texts without converting them.
    if (!d.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !d.exec(QStringLiteral("PRAGMA synchronous=FULL")) ||
        !d.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                               "type INTEGER NOT NULL, value)")))
        return report(d.lastError);
    return store;
}

PrefsStore *PrefsStore::Instance() { return g_instance; }

void PrefsStore::SetInstance(PrefsStore *store) { g_instance = store; }

bool PrefsStore::HasKey(const QString &key) const { return d->read(key).has_value(); }

// The stored type must match: after SetInt("a", 5), GetString("a", "x") gives "x", although
// HasKey("a") is true.
QString PrefsStore::GetString(const QString &key, const QString &defaultValue) const
{
    const auto value = d->read(key);
    if (!value || value->first != TextValue)
        return defaultValue;
    return value->second.toString();
}

int PrefsStore::GetInt(const QString &key, int defaultValue) const
{
    const auto value = d->read(key);
    if (!value || value->first != IntValue)
        return defaultValue;
    return value->second.toInt();
}

// Includes keys from pending writes; a failed query gives an empty list.
QStringList PrefsStore::Keys() const
{
    QStringList keys;
    QSqlQuery query(d->db);
    if (query.exec(QStringLiteral("SELECT key FROM prefs ORDER BY key")))
        while (query.next())
            keys << query.value(0).toString();
    return keys;
}

bool PrefsStore::SetString(const QString &key, const QString &value)
{
    // Counted in UTF-16 units: a text of 65536 still goes through write(), one of 65537 is
    // converted and goes through SetUtf8().
    constexpr qsizetype kLongText = 64 * 1024;
    if (value.size() > kLongText)
        return SetUtf8(key, value.toUtf8());
    // An empty text must stay a text, not become NULL.
    return d->write(key, TextValue, value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value));
}

bool PrefsStore::SetUtf8(const QString &key, QByteArrayView utf8)
{
    return d->writeUtf8(key, utf8);
}

bool PrefsStore::SetInt(const QString &key, int value) { return d->write(key, IntValue, value); }

// Deleting a key that is not there also succeeds. The deletion is pending like a write, so
// Rollback() brings the row back.
bool PrefsStore::DeleteKey(const QString &key)
{
    if (!d->begin())
        return false;
    QSqlQuery query(d->db);
    query.prepare(QStringLiteral("DELETE FROM prefs WHERE key = ?"));
    query.addBindValue(key);
    if (!query.exec())
        return d->fail(query.lastError());
    return true;
}

bool PrefsStore::DeleteAll()
{
    return d->begin() && d->exec(QStringLiteral("DELETE FROM prefs"));
}

// Uses a raw SQLite connection because a Qt one may be used only in the thread that created it.
// The views in texts are not copied, so their bytes must stay alive and unchanged until this
// returns.
bool PrefsStore::WriteApart(const QString &fileName,
                            const std::vector<std::pair<QString, QByteArrayView>> &texts,
                            const std::function<bool()> &keepGoing, QString *error)
{
    // The timeout is set before BEGIN IMMEDIATE, which takes the write lock at once. Waiting for
    // another writer, up to 10 seconds, therefore happens before the first text is written.
    sqlite3 *raw = nullptr;
    QString message;
    auto run = [&](const char *sql) {
        if (sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        message = QString::fromUtf8(sqlite3_errmsg(raw));
        return false;
    };
    // The file is the open store's: never made here. Commits as durable as the store's own.
    bool ok = sqlite3_open_v2(fileName.toUtf8().constData(), &raw,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
              sqlite3_busy_timeout(raw, 10000) == SQLITE_OK && run("PRAGMA synchronous=FULL") &&
              run("BEGIN IMMEDIATE");
    if (!ok && message.isEmpty())
        message = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("out of memory");
    for (size_t i = 0; ok && i < texts.size(); ++i)
        ok = upsertUtf8(raw, texts[i].first, texts[i].second, &message);
    // An empty keepGoing counts as consent. A refusal takes the same path as a failed write, with
    // "stopped" as its message.
    if (ok && keepGoing && !keepGoing()) {
        ok = false;
        message = QStringLiteral("stopped");
    }
    // A commit that fails can leave the transaction open, so it is rolled back too. The rollback's
    // own result is ignored, which keeps the message about the first failure.
    ok = ok && run("COMMIT");
    if (!ok && raw)
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    if (!ok && error)
        *error = QStringLiteral("Preference store %1: %2").arg(fileName, message);
    return ok;
}

bool PrefsStore::Save()
{
    if (!d->inTransaction)
        return true;
    // Cleared before the commit because the transaction is over either way, and the next write
    // must begin a new one. The error is recorded before the rollback, which could replace it.
    d->inTransaction = false;
    if (!d->db.commit()) {
        d->fail(d->db.lastError());
        d->db.rollback();
        return false;
    }
    return true;
}

void PrefsStore::Rollback()
{
    if (!d->inTransaction)
        return;
    d->inTransaction = false;
    d->db.rollback();
}

QString PrefsStore::lastError() const { return d->lastError; }

QString PrefsStore::fileName() const { return d->fileName; }

} // namespace relmap
