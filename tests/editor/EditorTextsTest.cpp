#include "platform/Localization.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

// Every text the editor screen shows by key has its own English and Japanese text, so no key ever
// reaches the screen as it stands.
TEST(EditorTexts, EveryKeyHasAJapaneseTextOfItsOwn)
{
    const char *keys[] = {"Back",
                          "ErrorLoadDiagram",
                          "ErrorSaveDiagram",
                          "AutoSaving",
                          "Share",
                          "CloudBackup",
                          "Publish",
                          "Link",
                          "AppReview",
                          "Help",
                          "Inquiry",
                          "MessagePleaseLogin",
                          "MessageBackup",
                          "MessagePublish",
                          "yes",
                          "no"};
    for (const char *key : keys) {
        const QString k = QString::fromLatin1(key);
        ASSERT_TRUE(Localization::Install(SystemLanguage::English));
        const QString english = Localization::Text(k);
        ASSERT_TRUE(Localization::Install(SystemLanguage::Japanese));
        const QString japanese = Localization::Text(k);
        // English texts may read like their key ("Back"), Japanese ones never do.
        EXPECT_NE(japanese, k) << key;
        EXPECT_NE(japanese, english) << key << " falls back to English in Japanese";
    }
    Localization::Uninstall();
}

} // namespace
