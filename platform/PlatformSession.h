#pragma once

#include "platform/CommandLine.h"
#include "platform/DataFolder.h"
#include "platform/PrefsStore.h"
#include "platform/Settings.h"

#include <memory>
#include <variant>

namespace relmap {

// The platform services of one program run, set up from the common options: language and texts,
// data folder, settings, preference store and (for the app) the analytics log. Each is also made the
// class-wide one for the run, and released again when the session ends.
class PlatformSession
{
public:
    enum class Analytics { InMemory, LogToDataFolder };

    // A damaged settings file exits with ExitUsage; a data folder or preference store that cannot be
    // opened exits with ExitFailure; each with a message naming the file.
    static std::variant<std::unique_ptr<PlatformSession>, CommandLineExit> Start(const CommonOptions &options,
                                                                                 Analytics analytics);
    ~PlatformSession();

    PlatformSession(const PlatformSession &) = delete;
    PlatformSession &operator=(const PlatformSession &) = delete;

    const DataFolder &dataFolder() const { return m_folder; }
    const Settings &settings() const { return Settings::Current(); }
    // Points accounts and database at a local back end for this run.
    void UseBackend(const QUrl &root);
    PrefsStore &prefs() { return *m_prefs; }

private:
    explicit PlatformSession(const DataFolder &folder) : m_folder(folder) {}
    DataFolder m_folder;
    std::unique_ptr<PrefsStore> m_prefs;
};

} // namespace relmap
