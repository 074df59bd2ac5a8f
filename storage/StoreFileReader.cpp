/*
 * Reads single text values from the preference store through a private SQLite connection. The
 * constructor opens the file and prepares one query, which each Read resets, binds to its key and
 * steps. If either step fails, the statement stays null and Read returns false with the
 * constructor's message kept.
 */
#include "storage/StoreFileReader.h"

#include <sqlite3.h>

#include <cstring>

namespace relmap {

StoreFileReader::StoreFileReader(const QString &fileName) : m_fileName(fileName)
{
    const QByteArray name = fileName.toUtf8();
    if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        fail("cannot open it");
        return;
    }
    sqlite3_busy_timeout(m_db, 5000);
    if (sqlite3_prepare_v2(m_db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &m_statement, nullptr) !=
        SQLITE_OK) {
        m_statement = nullptr;
        fail("cannot read it");
    }
}

StoreFileReader::~StoreFileReader()
{
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(m_statement);
    sqlite3_close(m_db);
}

bool StoreFileReader::fail(const char *what)
{
    m_error = QStringLiteral("Preference store %1: %2 (%3)")
                  .arg(m_fileName, QLatin1String(what), m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString());
    return false;
}

bool StoreFileReader::Read(const QString &key, std::string *out, size_t *sizeOut, size_t padding)
{
    out->clear();
    *sizeOut = 0;
    if (!m_statement)
        return false;
    const QByteArray k = key.toUtf8();
    sqlite3_reset(m_statement);
    sqlite3_bind_text(m_statement, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(m_statement);
    bool ok = true;
    size_t size = 0;
    if (step == SQLITE_ROW) {
        // Type 0 is a text value, as PrefsStore writes it.
        if (sqlite3_column_int(m_statement, 0) == 0) {
            // The text is fetched before its length, so the byte count is that of the UTF-8 form.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, 1));
            size = size_t(sqlite3_column_bytes(m_statement, 1));
            if (!text)
                size = 0;
            else {
                // Reserving the padding too keeps the resize below from reallocating and copying a
                // large text.
                out->reserve(size + padding);
                out->assign(text, size);
            }
        }
    } else if (step != SQLITE_DONE) {
        ok = fail("cannot read it");
    }
    // Ends the read and invalidates the column text, so it must follow the copy and the error
    // message above.
    sqlite3_reset(m_statement);
    out->resize(size + padding, '\0');
    *sizeOut = size;
    return ok;
}

} // namespace relmap
