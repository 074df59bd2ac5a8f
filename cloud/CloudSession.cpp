/*
 * Ties the accounts client and the database clients to the run's settings and to the shared HTTP
 * client. Install only registers a factory; the client is built when the account service is first
 * needed, and Auth and MakeDatabase then reach that same client.
 */
#include "cloud/CloudSession.h"

#include "platform/DataFolder.h"
#include "platform/Settings.h"

#include <QDir>
#include <QLoggingCategory>

namespace relmap {

Q_LOGGING_CATEGORY(lcCloud, "relmap.cloud")

QString CloudSession::SessionFile()
{
    // Without a data folder the name is empty, the factory makes no vault, and the client gets a
    // null one.
    const DataFolder *folder = DataFolder::Current();
    return folder ? folder->filePath(QStringLiteral("account.json")) : QString();
}

void CloudSession::Install(bool headless)
{
    AccountService::SetDefaultFactory([headless]() -> std::shared_ptr<AccountService> {
        const Settings &settings = Settings::Current();
        const QString file = SessionFile();
        std::unique_ptr<SessionVault> vault = file.isEmpty() ? nullptr : MakeSessionVault(file, headless);
        if (vault)
            qCInfo(lcCloud).noquote() << "The sign-in is kept in" << vault->Describe();
        auto auth = std::make_shared<AuthClient>(
            CloudHttp::Shared(),
            AuthEndpoints{settings.accountsBaseUrl(), settings.tokenBaseUrl(), settings.apiKey()}, std::move(vault));
        auth->setRecentSignInWindowMs(qint64(settings.recentSignInSeconds()) * 1000);
        // The static hook is read when the session ends, not now, so it may be set after Install.
        auth->onSessionLost = [] {
            if (onSessionLost)
                onSessionLost();
        };
        // Signed in at once with what was kept; a refused refresh signs out and tells the user.
        auth->Restore([](const AuthOutcome &) {});
        return auth;
    });
}

std::shared_ptr<AuthClient> CloudSession::Auth()
{
    AccountService::EnsureCurrent();
    // Null when the current account service is of another type.
    return std::dynamic_pointer_cast<AuthClient>(AccountService::Current());
}

std::unique_ptr<DatabaseController> CloudSession::MakeDatabase(DatabaseController::Notice notice)
{
    return std::make_unique<DatabaseController>(CloudHttp::Shared(), Settings::Current().databaseBaseUrl(), Auth(),
                                                std::move(notice));
}

} // namespace relmap
