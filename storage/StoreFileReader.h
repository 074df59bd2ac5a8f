#pragma once

#include <QString>

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace relmap {

// A read-only connection of its own to the preference store's file, for reading large text values
// as the UTF-8 bytes they are stored as, on any thread (each thread opens its own). It sees what
// the store has committed.
class StoreFileReader
{
public:
    explicit StoreFileReader(const QString &fileName);
    ~StoreFileReader();
    StoreFileReader(const StoreFileReader &) = delete;
    StoreFileReader &operator=(const StoreFileReader &) = delete;

    bool isOpen() const { return m_statement != nullptr; }
    QString error() const { return m_error; }

    // The text under key: its size bytes at the start of buffer, then padding zero bytes (a missing
    // key, or one holding a number, reads as ""). False with error() when the file cannot be read.
    bool Read(const QString &key, std::string *buffer, size_t *size, size_t padding);

private:
    bool fail(const char *what);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QString m_fileName;
    QString m_error;
};

} // namespace relmap
