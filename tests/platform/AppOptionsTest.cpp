/*
 * Checks that the command line becomes either a full set of options or an exit with a code and a
 * text. ParseAppOptions returns a variant of the two, so each test first checks which one it holds
 * and then reads it.
 */
#include "platform/AppOptions.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace relmap;

namespace {

std::variant<AppOptions, CommandLineExit> parse(QStringList arguments)
{
    // The parser expects the program name first, as in argv; adding it here lets the tests list
    // just the arguments.
    arguments.prepend(QStringLiteral("relmap"));
    return ParseAppOptions(arguments);
}

TEST(AppOptionsTest, ReadsEveryOption)
{
    // The script must be a readable file, or parsing ends with an error. Opening it creates the
    // file and gives it the name used below.
    QTemporaryFile script;
    ASSERT_TRUE(script.open());
    const auto result =
        parse({"--data-dir", "/tmp/d", "--screen", "720x1280", "--settings", "s.json", "--script",
               script.fileName(), "--headless", "--lang", "ja", "--backend", "http://127.0.0.1:4000"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(result))
        << std::get<CommandLineExit>(result).text.toStdString();
    const auto &options = std::get<AppOptions>(result);
    EXPECT_EQ(options.common.dataDir, QStringLiteral("/tmp/d"));
    EXPECT_EQ(options.common.settingsFile, QStringLiteral("s.json"));
    EXPECT_EQ(options.common.language, SystemLanguage::Japanese);
    EXPECT_EQ(options.screen, QSize(720, 1280));
    EXPECT_EQ(options.scriptFile, script.fileName());
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.backend, QUrl(QStringLiteral("http://127.0.0.1:4000")));

    const auto defaults = parse({});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(defaults));
    EXPECT_EQ(std::get<AppOptions>(defaults).screen, QSize(1080, 1920));
    // Language is optional: without --lang it stays unset instead of falling back to a fixed one.
    EXPECT_FALSE(std::get<AppOptions>(defaults).common.language);
    EXPECT_FALSE(std::get<AppOptions>(defaults).headless);
}

TEST(AppOptionsTest, ExitsInsteadOfRunning)
{
    struct Case
    {
        QStringList arguments;
        int code;
        const char *text; // part of what is printed
    };
    // Help and version end with ExitOk, the rest with ExitUsage. The screen rows cover a zero
    // side, a missing side, one that is too large and a negative one. An address without a scheme
    // is refused like one with a foreign scheme. An empty --data-dir value and a missing one give
    // different messages.
    const Case cases[] = {
        {{"--help"}, ExitOk, "--screen <WxH>"},
        {{"--version"}, ExitOk, RELMAP_VERSION},
        {{"--screen", "0x1920"}, ExitUsage, "--screen must be WxH"},
        {{"--screen", "1080"}, ExitUsage, "--screen must be WxH"},
        {{"--screen", "1080x99999"}, ExitUsage, "--screen must be WxH"},
        {{"--screen", "-5x10"}, ExitUsage, "--screen must be WxH"},
        {{"--lang", "fr"}, ExitUsage, "--lang must be en or ja"},
        {{"--backend", "javascript:alert(1)"}, ExitUsage, "--backend must be an http or https address"},
        {{"--backend", "127.0.0.1:4000"}, ExitUsage, "--backend must be an http or https address"},
        {{"--script", "/no/such/script.txt"}, ExitUsage, "cannot read the script"},
        {{"--data-dir", ""}, ExitUsage, "--data-dir needs a folder"},
        {{"--data-dir"}, ExitUsage, "Missing value"},
        {{"--frobnicate"}, ExitUsage, "Unknown option"},
        {{"stray"}, ExitUsage, "unexpected argument \"stray\""},
    };
    for (const auto &c : cases) {
        const auto result = parse(c.arguments);
        // Stops the test here on a wrong result, since std::get below would throw.
        ASSERT_TRUE(std::holds_alternative<CommandLineExit>(result)) << c.arguments.join(' ').toStdString();
        const auto &exit = std::get<CommandLineExit>(result);
        EXPECT_EQ(exit.code, c.code) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(exit.text.contains(QString::fromUtf8(c.text))) << exit.text.toStdString();
    }
}

} // namespace
