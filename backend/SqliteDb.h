#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace relmap::backend {

// A thin RAII wrapper over one SQLite connection. Not thread-safe: the owner serialises use.
// Errors are reported as std::runtime_error, caught at the request boundary.
class SqliteDb
{
public:
    class Statement
    {
    public:
        Statement(sqlite3 *db, std::string_view sql);
        ~Statement();
        Statement(const Statement &) = delete;
        Statement &operator=(const Statement &) = delete;

        Statement &bind(int index, std::string_view text);
        Statement &bind(int index, std::int64_t value);
        Statement &bindNull(int index);
        // True while a row is available.
        bool step();
        void run();
        void reset();
        std::string text(int column) const;
        std::int64_t integer(int column) const;
        bool isNull(int column) const;

    private:
        sqlite3 *m_db;
        sqlite3_stmt *m_stmt = nullptr;
    };

    explicit SqliteDb(const std::string &fileName);
    ~SqliteDb();
    SqliteDb(const SqliteDb &) = delete;
    SqliteDb &operator=(const SqliteDb &) = delete;

    void exec(std::string_view sql);
    Statement prepare(std::string_view sql) { return Statement(m_db, sql); }
    // For a statement kept and run again and again; it must go before the connection.
    std::unique_ptr<Statement> prepareKept(std::string_view sql) { return std::make_unique<Statement>(m_db, sql); }
    std::int64_t changes() const;
    std::int64_t lastInsertId() const;

    // Called after each commit with the pages the write-ahead log holds, in place of the
    // checkpoint SQLite would otherwise run inside the commit that fills it.
    void onLogged(std::function<void(int pages)> hook);
    // Copies into the database what it can of the write-ahead log, waiting for no one; false
    // on an error. May be called from the hook.
    bool checkpoint() noexcept;

    // Commits on commit(), rolls back when left without it.
    class Transaction
    {
    public:
        explicit Transaction(SqliteDb &db);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit();

    private:
        SqliteDb &m_db;
        bool m_done = false;
    };

private:
    sqlite3 *m_db = nullptr;
    std::function<void(int)> m_logged;
};

} // namespace relmap::backend
