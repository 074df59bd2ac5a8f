/*
 * Keeps a signed-in session between runs, either whole in one JSON file or split between that file
 * and the desktop keyring. The file's "refreshToken" member says which: it holds the token itself,
 * or a marker that sends Load on to the keyring. Both vaults go through the same file helpers, and
 * runJob turns the keyring's asynchronous jobs into calls that block for a bounded time.
 * MakeSessionVault prefers the keyring and falls back to the file.
 */
#include "cloud/SessionVault.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>

#include <sys/stat.h>

namespace relmap {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QString kKeyringService = QStringLiteral("relmap");
const QString kKeyringKey = QStringLiteral("refresh-token");
// Stands in the file in place of the token when the token is in the keyring; Load compares with
// it, so changing it makes files already saved look as if they held a real token.
const QString kInKeyring = QStringLiteral("keyring");

std::optional<QJsonObject> readObject(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads at most 64 KiB; JSON cut off before its closing brace does not parse and counts as no
    // session.
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(64 * 1024));
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

bool writeObject(const QString &fileName, const QJsonObject &object)
{
    // The file is made owner-only before anything is written into it.
    const mode_t old = ::umask(077);
    QSaveFile file(fileName);
    const bool opened = file.open(QIODevice::WriteOnly);
    ::umask(old);
    // The umask belongs to the whole process, so it is put back before this return; leaving it set
    // would make later files of the app owner-only too.
    if (!opened)
        return false;
    file.setPermissions(kOwnerOnly);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    // QSaveFile writes to a temporary file and renames it on commit, so a failure leaves the old
    // session in place. commit also reports an earlier failed write, which is why the write above
    // is not checked.
    return file.commit() && QFile::setPermissions(fileName, kOwnerOnly);
}

StoredSession fromObject(const QJsonObject &o)
{
    // A missing member, or one that is not a string, becomes an empty string; the Load methods
    // then refuse an empty user id or token, while email and name may be empty.
    return {o.value(QLatin1String("userId")).toString(), o.value(QLatin1String("email")).toString(),
            o.value(QLatin1String("displayName")).toString(), o.value(QLatin1String("refreshToken")).toString()};
}

QJsonObject toObject(const StoredSession &s, const QString &refreshToken)
{
    return {{QStringLiteral("userId"), s.userId},
            {QStringLiteral("email"), s.email},
            {QStringLiteral("displayName"), s.displayName},
            {QStringLiteral("refreshToken"), refreshToken}};
}

// Runs a keyring job to its end or the wait; whether it succeeded.
bool runJob(QKeychain::Job &job, int waitMs)
{
    // The jobs live on the caller's stack, so they must not delete themselves when they finish.
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    // The loop is the context object, so the connection ends with it and a late finish cannot
    // touch these locals.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    job.start();
    // A job that finished inside start() has already called quit on a loop that was not running;
    // entering the loop then would wait out the whole time.
    if (!finished)
        loop.exec();
    return finished && job.error() == QKeychain::NoError;
}
} // namespace

std::optional<StoredSession> FileSessionVault::Load()
{
    const auto object = readObject(m_fileName);
    if (!object)
        return std::nullopt;
    StoredSession session = fromObject(*object);
    if (session.userId.isEmpty() || session.refreshToken.isEmpty())
        return std::nullopt;
    return session;
}

bool FileSessionVault::Save(const StoredSession &session)
{
    return writeObject(m_fileName, toObject(session, session.refreshToken));
}

void FileSessionVault::Clear()
{
    QFile::remove(m_fileName);
}

QString FileSessionVault::Describe() const
{
    return QStringLiteral("an owner-only file in the data folder");
}

std::unique_ptr<KeyringSessionVault> KeyringSessionVault::Open(const QString &fileName, int waitMs)
{
    // A read of an entry that may not exist tells whether a keyring answers at all.
    QKeychain::ReadPasswordJob probe(kKeyringService);
    probe.setKey(kKeyringKey);
    runJob(probe, waitMs);
    const QKeychain::Error error = probe.error();
    // EntryNotFound is a good answer too: the keyring works but holds no token yet, as before the
    // first sign-in.
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<KeyringSessionVault>(new KeyringSessionVault(fileName, waitMs));
}

std::optional<StoredSession> KeyringSessionVault::Load()
{
    const auto object = readObject(m_file.fileName());
    if (!object)
        return std::nullopt;
    StoredSession session = fromObject(*object);
    // A file from a run without the keyring still holds its token; the next save moves it.
    if (session.refreshToken != kInKeyring)
        return session.userId.isEmpty() || session.refreshToken.isEmpty() ? std::nullopt
                                                                          : std::optional(session);
    QKeychain::ReadPasswordJob job(kKeyringService);
    job.setKey(kKeyringKey);
    // A failed read leaves file and keyring as they are, so a later Load can still succeed.
    if (!runJob(job, m_waitMs))
        return std::nullopt;
    session.refreshToken = job.textData();
    if (session.userId.isEmpty() || session.refreshToken.isEmpty())
        return std::nullopt;
    return session;
}

bool KeyringSessionVault::Save(const StoredSession &session)
{
    // The token goes into the keyring before the file is marked. The other order could leave a
    // file that points to a token that was never stored.
    QKeychain::WritePasswordJob job(kKeyringService);
    job.setKey(kKeyringKey);
    job.setTextData(session.refreshToken);
    if (!runJob(job, m_waitMs))
        return false;
    return writeObject(m_file.fileName(), toObject(session, kInKeyring));
}

void KeyringSessionVault::Clear()
{
    QKeychain::DeletePasswordJob job(kKeyringService);
    job.setKey(kKeyringKey);
    // The result does not matter: the entry may not exist, and once the file is gone Load finds no
    // session whatever the keyring holds.
    runJob(job, m_waitMs);
    m_file.Clear();
}

std::unique_ptr<SessionVault> MakeSessionVault(const QString &fileName, bool headless)
{
    if (!headless)
        if (auto keyring = KeyringSessionVault::Open(fileName))
            return keyring;
    return std::make_unique<FileSessionVault>(fileName);
}

} // namespace relmap
