/*
 * Passes argument lists to ParseAppOptions and checks which of its two results comes back:
 * AppOptions to run with, or a CommandLineExit holding an exit code and the text to print. Screen
 * limits are also tested directly through ScreenSizeAllowed.
 */
#include "platform/AppOptions.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace relmap;

namespace {

// The first argument is taken as the program's name, so one is put in front; without it the first
// real option would be lost.
std::variant<AppOptions, CommandLineExit> parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("relmap"));
    return ParseAppOptions(arguments);
}

TEST(AppOptionsTest, ReadsEveryOption)
{
    // The script has to be a real file, because parsing already fails for one that can't be read.
    QTemporaryFile script;
    ASSERT_TRUE(script.open());
    const auto result =
        parse({"--data-dir", "/tmp/d", "--screen", "720x1280", "--settings", "s.json", "--script",
               script.fileName(), "--headless", "--lang", "ja", "--backend", "http://127.0.0.1:4000", "tree.ged"});
    // The streamed text is evaluated only when the assertion fails, so std::get doesn't throw
    // while the result holds AppOptions.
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
    // The file to open is made absolute against the working directory, while the settings file
    // above keeps the path as typed.
    EXPECT_EQ(options.openFile, QFileInfo(QStringLiteral("tree.ged")).absoluteFilePath());

    const auto defaults = parse({});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(defaults));
    EXPECT_EQ(std::get<AppOptions>(defaults).screen, QSize(1080, 1920));
    // No language is distinct from English: the option stays empty until --lang is given.
    EXPECT_FALSE(std::get<AppOptions>(defaults).common.language);
    EXPECT_FALSE(std::get<AppOptions>(defaults).headless);
    EXPECT_TRUE(std::get<AppOptions>(defaults).openFile.isEmpty());
}

// Any window from a small phone to a 4K desktop, standing or lying.
TEST(AppOptionsTest, ScreenSizesAcceptedInEitherOrientation)
{
    const std::pair<const char *, QSize> accepted[] = {
        {"360x480", {360, 480}},     {"480x360", {480, 360}},     {"3840x2160", {3840, 2160}},
        {"2160x3840", {2160, 3840}}, {"1366x768", {1366, 768}},
    };
    for (const auto &[text, size] : accepted) {
        SCOPED_TRACE(text);
        const auto result = parse({"--screen", text});
        ASSERT_TRUE(std::holds_alternative<AppOptions>(result));
        EXPECT_EQ(std::get<AppOptions>(result).screen, size);
    }
    // The shorter side must lie within 360 to 2160 and the longer within 480 to 3840. Most sizes
    // here miss a limit by one pixel. 400x400 fails because its longer side is under 480, and
    // 2500x2500 because its shorter side is over 2160.
    for (const QSize size : {QSize(359, 480), QSize(360, 479), QSize(479, 360), QSize(3841, 2160),
                             QSize(3840, 2161), QSize(2160, 3841), QSize(400, 400), QSize(2500, 2500)})
        EXPECT_FALSE(ScreenSizeAllowed(size)) << size.width() << "x" << size.height();
}

TEST(AppOptionsTest, ExitsInsteadOfRunning)
{
    struct Case
    {
        QStringList arguments;
        int code;
        const char *text; // part of what is printed
    };
    // Bad sizes get one of two messages. A missing height, a zero, a minus sign or 99999 gets the
    // WxH one, while 320x480 and 7680x4320 are read and then refused by the limits. An empty
    // folder name and a missing value are told apart too.
    const Case cases[] = {
        {{"--help"}, ExitOk, "--screen <WxH>"},
        {{"--version"}, ExitOk, RELMAP_VERSION},
        {{"--screen", "0x1920"}, ExitUsage, "--screen must be WxH"},
        {{"--screen", "1080"}, ExitUsage, "--screen must be WxH"},
        {{"--screen", "1080x99999"}, ExitUsage, "--screen must be WxH"},
        {{"--screen", "320x480"}, ExitUsage, "from 360x480 to 3840x2160"},
        {{"--screen", "7680x4320"}, ExitUsage, "from 360x480 to 3840x2160"},
        {{"--screen", "-5x10"}, ExitUsage, "--screen must be WxH"},
        {{"--lang", "fr"}, ExitUsage, "--lang must be en or ja"},
        {{"--backend", "javascript:alert(1)"}, ExitUsage, "--backend must be an http or https address"},
        {{"--backend", "127.0.0.1:4000"}, ExitUsage, "--backend must be an http or https address"},
        {{"--script", "/no/such/script.txt"}, ExitUsage, "cannot read the script"},
        {{"--data-dir", ""}, ExitUsage, "--data-dir needs a folder"},
        {{"--data-dir"}, ExitUsage, "Missing value"},
        {{"--frobnicate"}, ExitUsage, "Unknown option"},
        {{"a.ged", "stray"}, ExitUsage, "unexpected argument \"stray\""},
    };
    for (const auto &c : cases) {
        const auto result = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<CommandLineExit>(result)) << c.arguments.join(' ').toStdString();
        const auto &exit = std::get<CommandLineExit>(result);
        EXPECT_EQ(exit.code, c.code) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(exit.text.contains(QString::fromUtf8(c.text))) << exit.text.toStdString();
    }
}

} // namespace
