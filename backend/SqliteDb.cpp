/*
 * Wraps one SQLite connection, its prepared statements and its transactions in objects whose
 * destructors release them. A statement is bound, stepped and read row by row, or handed to run()
 * when its rows do not matter. SQLite's result codes are turned into exceptions, except in
 * checkpoint() and in cleanup, which must not throw.
 */
#include "backend/SqliteDb.h"

#include "backend/FileUtil.h"

#include <sqlite3.h>
#include <stdexcept>

namespace relmap::backend {

namespace {

// Reads the connection's latest error, so call it straight after the failing call, before another
// one on the same connection replaces the message.
[[noreturn]] void fail(sqlite3 *db, const char *what)
{
    throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

} // namespace

SqliteDb::Statement::Statement(sqlite3 *db, std::string_view sql) : m_db(db)
{
    // The length is passed because a view need not end in a NUL. Only the first statement in the
    // text is compiled, as the tail pointer is null.
    if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail(db, "prepare");
}

SqliteDb::Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

SqliteDb::Statement &SqliteDb::Statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before
    // step(). Indexes start at 1.
    if (sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

SqliteDb::Statement &SqliteDb::Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

SqliteDb::Statement &SqliteDb::Statement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

bool SqliteDb::Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(m_db, "step");
}

void SqliteDb::Statement::run()
{
    try {
        while (step()) {
        }
    } catch (...) {
        reset(); // a kept statement stays usable after a failure
        throw;
    }
    reset();
}

void SqliteDb::Statement::reset()
{
    // The result is ignored because sqlite3_reset repeats the error of the last step. Clearing the
    // bindings means a kept statement must be bound afresh; a parameter left out reads as NULL.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

std::string SqliteDb::Statement::text(int column) const
{
    // Fetch the text before its byte count: the first call may convert the value, and the count
    // then fits the converted text. NULL comes back as an empty string, which only isNull() tells
    // apart.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return data ? std::string(data, std::size_t(sqlite3_column_bytes(m_stmt, column))) : std::string();
}

std::int64_t SqliteDb::Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

bool SqliteDb::Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

SqliteDb::SqliteDb(const std::string &fileName)
{
    // SQLite makes its journal files with the database file's mode.
    FileUtil::makeOwnerOnlyFile(fileName);
    if (sqlite3_open_v2(fileName.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // Copy the message before closing, which frees it. The close is needed here since the
        // destructor does not run when a constructor throws.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open " + fileName + ": " + message);
    }
    sqlite3_busy_timeout(m_db, 5000);
    exec("PRAGMA journal_mode=WAL");
    // A write is answered only once it is on disk.
    exec("PRAGMA synchronous=FULL");
    // SQLite keeps this setting per connection, so it has to be made at each open.
    exec("PRAGMA foreign_keys=ON");
}

SqliteDb::~SqliteDb()
{
    sqlite3_close(m_db);
}

void SqliteDb::exec(std::string_view sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sql: " + message);
    }
}

std::int64_t SqliteDb::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

std::int64_t SqliteDb::changes() const
{
    return sqlite3_changes64(m_db);
}

void SqliteDb::onLogged(std::function<void(int pages)> hook)
{
    m_logged = std::move(hook);
    sqlite3_wal_hook(
        m_db,
        [](void *self, sqlite3 *, const char *, int pages) {
            // The hook finds its function through this object, which cannot be copied or moved, so
            // the pointer stays good while the connection is open.
            static_cast<SqliteDb *>(self)->m_logged(pages);
            return SQLITE_OK;
        },
        this);
}

bool SqliteDb::checkpoint() noexcept
{
    // True can still mean that part of the log remains, as a passive checkpoint stops short of
    // pages that readers hold back.
    return sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
}

SqliteDb::Transaction::Transaction(SqliteDb &db) : m_db(db)
{
    // Takes the write lock at once, so a clash with another writer shows here and not halfway
    // through the work.
    m_db.exec("BEGIN IMMEDIATE");
}

SqliteDb::Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void SqliteDb::Transaction::commit()
{
    m_db.exec("COMMIT");
    // Set only after COMMIT succeeds; if it throws, the destructor still rolls back.
    m_done = true;
}

} // namespace relmap::backend
