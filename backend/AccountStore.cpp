#include "backend/AccountStore.h"

namespace relmap::backend {

namespace {

// The position here is the contract: column n (from 0) is what readUser takes at index n and what
// bindUser binds as parameter n + 1. For example, token_epoch is read at index 7 and bound as ?8.
// A new column must be added in all three places, and in updateUser.
constexpr const char *UserColumns =
    "uid, email, password_hash, display_name, email_verified, disabled, valid_since, "
    "token_epoch, created_at, last_login_at, password_updated_at";

} // namespace

AccountStore::AccountStore(const std::string &fileName) : m_db(fileName)
{
    // IF NOT EXISTS makes this harmless on a file that already has the tables, but it also means
    // that a column added here does not reach an existing database.
    m_db.exec(R"(
        CREATE TABLE IF NOT EXISTS users (
            uid TEXT PRIMARY KEY,
            email TEXT UNIQUE,
            password_hash TEXT NOT NULL,
            display_name TEXT,
            email_verified INTEGER NOT NULL DEFAULT 0,
            disabled INTEGER NOT NULL DEFAULT 0,
            valid_since INTEGER NOT NULL,
            token_epoch INTEGER NOT NULL DEFAULT 0,
            created_at INTEGER NOT NULL,
            last_login_at INTEGER NOT NULL,
            password_updated_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS sessions (
            token_hash TEXT PRIMARY KEY,
            uid TEXT NOT NULL,
            auth_time INTEGER NOT NULL,
            revoked INTEGER NOT NULL DEFAULT 0,
            created_at INTEGER NOT NULL);
        CREATE INDEX IF NOT EXISTS sessions_uid ON sessions(uid);
        CREATE TABLE IF NOT EXISTS codes (
            code TEXT PRIMARY KEY,
            request_type TEXT NOT NULL,
            email TEXT NOT NULL,
            new_email TEXT NOT NULL,
            uid TEXT NOT NULL,
            created_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS outbox (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            recipient TEXT NOT NULL,
            subject TEXT NOT NULL,
            body TEXT NOT NULL,
            code TEXT NOT NULL,
            request_type TEXT NOT NULL,
            link TEXT NOT NULL,
            created_at INTEGER NOT NULL);
    )");
}

// Expects a row selected with UserColumns, on which step() has just succeeded.
AccountStore::User AccountStore::readUser(SqliteDb::Statement &row)
{
    User user;
    user.uid = row.text(0);
    user.email = row.text(1);
    user.passwordHash = row.text(2);
    // NULL and an empty text are different here: no display name leaves the optional unset, while
    // an empty one is kept as set.
    if (!row.isNull(3))
        user.displayName = row.text(3);
    user.emailVerified = row.integer(4) != 0;
    user.disabled = row.integer(5) != 0;
    user.validSince = row.integer(6);
    user.tokenEpoch = row.integer(7);
    user.createdAt = row.integer(8);
    user.lastLoginAt = row.integer(9);
    user.passwordUpdatedAt = row.integer(10);
    return user;
}

std::optional<AccountStore::User> AccountStore::userById(const std::string &uid)
{
    std::lock_guard lock(m_mutex);
    auto row = m_db.prepare(std::string("SELECT ") + UserColumns + " FROM users WHERE uid = ?1");
    row.bind(1, uid);
    if (!row.step())
        return std::nullopt;
    return readUser(row);
}

// The comparison is exact, as is SQLite's default for TEXT, so the caller must pass the address in
// the lower case it is stored in. An empty address finds nobody, since accounts without one hold
// NULL.
std::optional<AccountStore::User> AccountStore::userByEmail(const std::string &email)
{
    std::lock_guard lock(m_mutex);
    auto row = m_db.prepare(std::string("SELECT ") + UserColumns + " FROM users WHERE email = ?1");
    row.bind(1, email);
    if (!row.step())
        return std::nullopt;
    return readUser(row);
}

namespace {

// Shared by the insert and the update: both number their parameters alike, with the uid as ?1,
// although the update uses it last, in its WHERE clause.
void bindUser(SqliteDb::Statement &statement, const AccountStore::User &user)
{
    statement.bind(1, user.uid);
    // The email column is UNIQUE. SQLite lets many rows hold NULL there, but two empty strings
    // would clash, so only one account without an address could exist.
    if (user.email.empty())
        statement.bindNull(2);
    else
        statement.bind(2, user.email);
    statement.bind(3, user.passwordHash);
    if (user.displayName)
        statement.bind(4, *user.displayName);
    else
        statement.bindNull(4);
    statement.bind(5, std::int64_t(user.emailVerified))
        .bind(6, std::int64_t(user.disabled))
        .bind(7, user.validSince)
        .bind(8, user.tokenEpoch)
        .bind(9, user.createdAt)
        .bind(10, user.lastLoginAt)
        .bind(11, user.passwordUpdatedAt);
}

} // namespace

// OR IGNORE turns a clash on the address or the uid into zero changed rows instead of an error, so
// the result comes from the change count. The uniqueness check and the insert are thus one step,
// and two sign-ups for the same address cannot both succeed.
bool AccountStore::insertUser(const User &user)
{
    std::lock_guard lock(m_mutex);
    auto statement = m_db.prepare(std::string("INSERT OR IGNORE INTO users (") + UserColumns +
                                  ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    bindUser(statement, user);
    statement.run();
    return m_db.changes() == 1;
}

// Writes every column except the uid, so the caller must pass a complete user, normally one read
// before and then altered. False means that either no row has this uid or the new address belongs
// to another account.
bool AccountStore::updateUser(const User &user)
{
    std::lock_guard lock(m_mutex);
    auto statement =
        m_db.prepare("UPDATE OR IGNORE users SET email = ?2, password_hash = ?3, display_name = ?4, "
                     "email_verified = ?5, disabled = ?6, valid_since = ?7, token_epoch = ?8, "
                     "created_at = ?9, last_login_at = ?10, password_updated_at = ?11 WHERE uid = ?1");
    bindUser(statement, user);
    statement.run();
    // SQLite counts a matched row as changed even if its values stay the same, so saving an
    // unaltered user still gives true.
    return m_db.changes() == 1;
}

// Sessions are marked instead of deleted, so their tokens still read as revoked, while the codes
// go, so that links already mailed no longer find one. The transaction makes the three changes
// take effect together.
void AccountStore::removeUser(const std::string &uid)
{
    // Taken before the transaction begins; otherwise statements of other threads on the same
    // connection would become part of it.
    std::lock_guard lock(m_mutex);
    SqliteDb::Transaction transaction(m_db);
    m_db.prepare("DELETE FROM users WHERE uid = ?1").bind(1, uid).run();
    m_db.prepare("UPDATE sessions SET revoked = 1 WHERE uid = ?1").bind(1, uid).run();
    m_db.prepare("DELETE FROM codes WHERE uid = ?1").bind(1, uid).run();
    transaction.commit();
}

// The revoked flag of the given session is not stored: a new row starts with the column default 0.
// The hash is the primary key, so it must be new.
void AccountStore::addSession(const std::string &tokenHash, const Session &session, std::int64_t nowMs)
{
    std::lock_guard lock(m_mutex);
    m_db.prepare("INSERT INTO sessions (token_hash, uid, auth_time, created_at) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, tokenHash)
        .bind(2, session.uid)
        .bind(3, session.authTime)
        .bind(4, nowMs)
        .run();
}

// A revoked session is still returned, with its flag set; the caller has to check it. Empty means
// that the hash was never stored.
std::optional<AccountStore::Session> AccountStore::session(const std::string &tokenHash)
{
    std::lock_guard lock(m_mutex);
    auto row = m_db.prepare("SELECT uid, auth_time, revoked FROM sessions WHERE token_hash = ?1");
    row.bind(1, tokenHash);
    if (!row.step())
        return std::nullopt;
    return Session{row.text(0), row.integer(1), row.integer(2) != 0};
}

void AccountStore::revokeSessions(const std::string &uid)
{
    std::lock_guard lock(m_mutex);
    // Kept, marked, so that a revoked token is told apart from an unknown one.
    m_db.prepare("UPDATE sessions SET revoked = 1 WHERE uid = ?1").bind(1, uid).run();
}

void AccountStore::addCode(const Code &code)
{
    std::lock_guard lock(m_mutex);
    m_db.prepare("INSERT INTO codes (code, request_type, email, new_email, uid, created_at) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, code.code)
        .bind(2, code.requestType)
        .bind(3, code.email)
        .bind(4, code.newEmail)
        .bind(5, code.uid)
        .bind(6, code.createdAt)
        .run();
}

// Gives the code whatever its age and leaves it in place; expiry and single use are up to the
// caller, with createdAt and removeCode.
std::optional<AccountStore::Code> AccountStore::code(const std::string &value)
{
    std::lock_guard lock(m_mutex);
    auto row = m_db.prepare(
        "SELECT code, request_type, email, new_email, uid, created_at FROM codes WHERE code = ?1");
    row.bind(1, value);
    if (!row.step())
        return std::nullopt;
    // Filled by position, so the SELECT list must follow the order of the fields in Code. The same
    // holds in codes(), and for Mail in mails().
    return Code{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.integer(5)};
}

// Oldest first; the code itself breaks ties between equal times, so that repeated listings keep
// the same order.
std::vector<AccountStore::Code> AccountStore::codes()
{
    std::lock_guard lock(m_mutex);
    std::vector<Code> out;
    auto row = m_db.prepare(
        "SELECT code, request_type, email, new_email, uid, created_at FROM codes ORDER BY created_at, code");
    while (row.step())
        out.push_back(Code{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.integer(5)});
    return out;
}

void AccountStore::removeCode(const std::string &value)
{
    std::lock_guard lock(m_mutex);
    m_db.prepare("DELETE FROM codes WHERE code = ?1").bind(1, value).run();
}

void AccountStore::removeCodesOf(const std::string &uid)
{
    std::lock_guard lock(m_mutex);
    m_db.prepare("DELETE FROM codes WHERE uid = ?1").bind(1, uid).run();
}

// Besides storing the mail, sets mail.id to the number the outbox gave it; an id set by the caller
// is ignored.
void AccountStore::addMail(Mail &mail)
{
    std::lock_guard lock(m_mutex);
    m_db.prepare("INSERT INTO outbox (recipient, subject, body, code, request_type, link, created_at) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .bind(1, mail.recipient)
        .bind(2, mail.subject)
        .bind(3, mail.body)
        .bind(4, mail.code)
        .bind(5, mail.requestType)
        .bind(6, mail.link)
        .bind(7, mail.createdAt)
        .run();
    // The last row id belongs to the connection, not to a table, so it must be read under the same
    // lock as the insert. An insert by another thread in between, even into another table, would
    // give a wrong id.
    auto row = m_db.prepare("SELECT last_insert_rowid()");
    if (row.step())
        mail.id = row.integer(0);
}

std::vector<AccountStore::Mail> AccountStore::mails()
{
    std::lock_guard lock(m_mutex);
    std::vector<Mail> out;
    auto row = m_db.prepare(
        "SELECT id, recipient, subject, body, code, request_type, link, created_at FROM outbox ORDER BY id");
    while (row.step())
        out.push_back(Mail{row.integer(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5),
                           row.text(6), row.integer(7)});
    return out;
}

} // namespace relmap::backend
