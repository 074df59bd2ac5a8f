/*
 * Opens settings, data folder and preference store, then makes them the current ones for the
 * process. A failure in one of the three returns before the language is overridden or a current
 * service is replaced. The session owns the preference store and the class-wide instance is only a
 * pointer to it, so the destructor clears that pointer before the store itself is destroyed.
 */
#include "PlatformSession.h"

#include "platform/Analytics.h"
#include "platform/Localization.h"

namespace relmap {

std::variant<std::unique_ptr<PlatformSession>, CommandLineExit>
PlatformSession::Start(const CommonOptions &options, Analytics analytics)
{
    QString error;
    // Read before the folder is opened, so bad settings end the start without creating a data
    // folder.
    auto settings = Settings::Load(options.settingsFile, &error);
    if (!settings)
        return CommandLineExit{ExitUsage, error};
    auto folder = DataFolder::Open(options.dataDir, &error);
    if (!folder)
        return CommandLineExit{ExitFailure, error};
    auto prefs = PrefsStore::Open(folder->prefsFile(), &error);
    if (!prefs)
        return CommandLineExit{ExitFailure, error};

    // Must precede Install, which picks its table by the current language.
    if (options.language)
        OverrideSystemLanguage(*options.language);
    Localization::Install(CurrentSystemLanguage());

    std::unique_ptr<PlatformSession> session(new PlatformSession(*folder));
    session->m_prefs = std::move(prefs);
    DataFolder::SetCurrent(session->m_folder);
    Settings::SetCurrent(*settings);
    PrefsStore::SetInstance(session->m_prefs.get());
    // The qualified name below is needed: inside this class, Analytics alone means the nested
    // enum.
    if (analytics == Analytics::LogToDataFolder)
        relmap::Analytics::SetLogFile(session->m_folder.analyticsFile());
    return session;
}

PlatformSession::~PlatformSession()
{
    relmap::Analytics::SetLogFile(QString());
    PrefsStore::SetInstance(nullptr);
    DataFolder::SetCurrent(std::nullopt);
}

void PlatformSession::UseBackend(const QUrl &root)
{
    Settings settings = Settings::Current();
    settings.PointAtBackend(root);
    Settings::SetCurrent(settings);
}

} // namespace relmap
