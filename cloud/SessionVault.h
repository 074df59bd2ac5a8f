#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace relmap {

// What a sign-in leaves for the next run: who it was and the refresh token that signs them in again.
struct StoredSession
{
    QString userId;
    QString email;
    QString displayName;
    QString refreshToken;
};

// Where the session is kept between runs. The refresh token is a long-lived credential: a vault
// keeps it where only this user can read it, and never writes it anywhere else.
class SessionVault
{
public:
    virtual ~SessionVault() = default;
    virtual std::optional<StoredSession> Load() = 0;
    virtual bool Save(const StoredSession &session) = 0;
    virtual void Clear() = 0;
    // Names the place for the log, without any of its content.
    virtual QString Describe() const = 0;
};

// A file in the data folder that only the user may read or write (0600, written atomically).
class FileSessionVault : public SessionVault
{
public:
    explicit FileSessionVault(QString fileName) : m_fileName(std::move(fileName)) {}
    std::optional<StoredSession> Load() override;
    bool Save(const StoredSession &session) override;
    void Clear() override;
    QString Describe() const override;

    const QString &fileName() const { return m_fileName; }

private:
    QString m_fileName;
};

// The desktop's keyring (the Secret Service) for the refresh token, the rest in the file. Made only
// when a keyring answers; each call waits a bounded time for it.
class KeyringSessionVault : public SessionVault
{
public:
    // None when no keyring answers within the wait.
    static std::unique_ptr<KeyringSessionVault> Open(const QString &fileName, int waitMs = 3000);

    std::optional<StoredSession> Load() override;
    bool Save(const StoredSession &session) override;
    void Clear() override;
    QString Describe() const override { return QStringLiteral("the desktop keyring"); }

private:
    KeyringSessionVault(const QString &fileName, int waitMs) : m_file(fileName), m_waitMs(waitMs) {}
    FileSessionVault m_file;
    int m_waitMs;
};

// The keyring when one answers and a display is there, else the file.
std::unique_ptr<SessionVault> MakeSessionVault(const QString &fileName, bool headless);

} // namespace relmap
