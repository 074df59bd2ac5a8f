/*
 * Checks text lookup against small fixture tables and against the tables built into the app.
 * Installing sets process-wide tables for one language, and lookups then go to that language, to
 * English, and at last to the key itself. Because that state outlives a test, the fixture removes
 * it after each one.
 */
#include "platform/Localization.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

class LocalizationTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT has ended the test early, so the next test starts without tables.
    void TearDown() override { Localization::Uninstall(); }
};

TEST_F(LocalizationTest, FallsBackToEnglishThenToTheKey)
{
    struct Case
    {
        SystemLanguage language;
        const char *key;
        QString expected;
    };
    // In this order, so each row also checks that installing again drops the previous tables.
    const Case cases[] = {
        {SystemLanguage::Japanese, "Greeting", QStringLiteral("こんにちは")},
        {SystemLanguage::Japanese, "OnlyEnglish", QStringLiteral("Only in English")},
        {SystemLanguage::Japanese, "NoSuchKey", QStringLiteral("NoSuchKey")},
        {SystemLanguage::English, "Greeting", QStringLiteral("Hello")},
        {SystemLanguage::German, "Greeting", QStringLiteral("Hello")},
        {SystemLanguage::Japanese, "Greeting", QStringLiteral("こんにちは")},
        {SystemLanguage::Unknown, "NoSuchKey", QStringLiteral("NoSuchKey")},
    };
    for (const auto &c : cases) {
        // Installing succeeds for German and Unknown too, where only the fallback is left to
        // answer: German gives "Hello" for Greeting.
        ASSERT_TRUE(
            Localization::Install(c.language, QStringLiteral(RELMAP_TEST_QM_DIR), QStringLiteral("fixture")));
        EXPECT_EQ(Localization::Text(QString::fromUtf8(c.key)), c.expected)
            << c.key << " in " << int(c.language);
    }
}

// With no folder or base name given, the install must find the app's own tables. "Back" reads the
// same as its key in English, so the Japanese row is the one that proves a table was loaded.
TEST_F(LocalizationTest, AppTablesAreEmbedded)
{
    ASSERT_TRUE(Localization::Install(SystemLanguage::Japanese));
    EXPECT_EQ(Localization::Text(QStringLiteral("Back")), QStringLiteral("戻る"));
    ASSERT_TRUE(Localization::Install(SystemLanguage::English));
    EXPECT_EQ(Localization::Text(QStringLiteral("Back")), QStringLiteral("Back"));
}

TEST_F(LocalizationTest, MissingTablesLeaveKeys)
{
    // No table has this base name, not even the English fallback, so the install reports failure
    // and lookups return the key.
    EXPECT_FALSE(Localization::Install(SystemLanguage::Japanese, QStringLiteral(RELMAP_TEST_QM_DIR),
                                       QStringLiteral("absent")));
    EXPECT_EQ(Localization::Text(QStringLiteral("Greeting")), QStringLiteral("Greeting"));
}

} // namespace
