/*
 * Starts a whole platform session from common options and checks the process-wide state it sets
 * up: language, texts, data folder, preferences, settings and analytics. The inner scope owns the
 * session, and leaving it must clear the data folder and preferences pointers. The test resets the
 * other globals itself.
 */
#include "platform/PlatformSession.h"
#include "platform/Analytics.h"
#include "platform/Localization.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace relmap;

namespace {

TEST(PlatformSessionTest, SetsUpTheRunFromTheCommonOptions)
{
    QTemporaryDir dir;
    CommonOptions options;
    options.dataDir = dir.filePath(QStringLiteral("data"));
    options.language = SystemLanguage::Japanese;
    {
        auto started = PlatformSession::Start(options, PlatformSession::Analytics::LogToDataFolder);
        // The message is evaluated only on failure, when the variant holds the exit text; reading
        // that alternative after a successful start would throw.
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<PlatformSession>>(started))
            << std::get<CommandLineExit>(started).text.toStdString();
        auto &session = *std::get<std::unique_ptr<PlatformSession>>(started);

        EXPECT_EQ(CurrentSystemLanguage(), SystemLanguage::Japanese);
        EXPECT_EQ(Localization::Text(QStringLiteral("Back")), QStringLiteral("戻る"));
        ASSERT_TRUE(DataFolder::Current());
        EXPECT_EQ(DataFolder::Current()->path(), session.dataFolder().path());
        // The global pointer must be the session's own store, not a second one on the same file.
        EXPECT_EQ(PrefsStore::Instance(), &session.prefs());
        EXPECT_EQ(session.prefs().fileName(), session.dataFolder().prefsFile());

        session.UseBackend(QUrl(QStringLiteral("http://127.0.0.1:7000")));
        EXPECT_EQ(Settings::Current().databaseBaseUrl(), QStringLiteral("http://127.0.0.1:7000"));

        relmap::Analytics::LogEvent(QStringLiteral("list_view"), {{QStringLiteral("count"), 2}});
        // The log file must exist while the session is still running, not only after it has
        // closed.
        EXPECT_TRUE(QFile::exists(session.dataFolder().analyticsFile()));
    }
    EXPECT_EQ(PrefsStore::Instance(), nullptr);
    EXPECT_EQ(DataFolder::Current(), nullptr);
    // Language, texts and settings are put back by hand so that later tests in this process do not
    // inherit Japanese or the local backend address.
    ClearSystemLanguageOverride();
    Localization::Uninstall();
    Settings::SetCurrent(*Settings::Load());
}

} // namespace
