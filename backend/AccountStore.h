#pragma once

#include "backend/SqliteDb.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace relmap::backend {

// Accounts, refresh tokens, one-time codes and the mail outbox, in SQLite. Thread-safe.
class AccountStore
{
public:
    struct User
    {
        std::string uid;
        std::string email; // lower case; "" for none
        std::string passwordHash;
        std::optional<std::string> displayName;
        bool emailVerified = false;
        bool disabled = false;
        std::int64_t validSince = 0; // seconds; tokens issued before it are revoked
        std::int64_t tokenEpoch = 0; // raised on each revocation, carried by tokens
        std::int64_t createdAt = 0;  // milliseconds
        std::int64_t lastLoginAt = 0;
        std::int64_t passwordUpdatedAt = 0;
    };
    struct Code
    {
        std::string code;
        std::string requestType; // VERIFY_EMAIL, PASSWORD_RESET
        std::string email;
        std::string newEmail;
        std::string uid;
        std::int64_t createdAt = 0;
    };
    struct Mail
    {
        std::int64_t id = 0;
        std::string recipient;
        std::string subject;
        std::string body;
        std::string code;
        std::string requestType;
        std::string link;
        std::int64_t createdAt = 0;
    };
    struct Session
    {
        std::string uid;
        std::int64_t authTime = 0; // seconds
        bool revoked = false;
    };

    explicit AccountStore(const std::string &fileName);

    std::optional<User> userById(const std::string &uid);
    std::optional<User> userByEmail(const std::string &email);
    // False when the e-mail address is taken.
    bool insertUser(const User &user);
    bool updateUser(const User &user);
    void removeUser(const std::string &uid);

    void addSession(const std::string &tokenHash, const Session &session, std::int64_t nowMs);
    std::optional<Session> session(const std::string &tokenHash);
    void revokeSessions(const std::string &uid);

    void addCode(const Code &code);
    std::optional<Code> code(const std::string &code);
    std::vector<Code> codes();
    void removeCode(const std::string &code);
    void removeCodesOf(const std::string &uid);

    void addMail(Mail &mail);
    std::vector<Mail> mails();

private:
    static User readUser(SqliteDb::Statement &row);

    std::mutex m_mutex;
    SqliteDb m_db;
};

} // namespace relmap::backend
