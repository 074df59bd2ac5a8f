/*
 * Checks how settings are loaded from a JSON file laid over the built-in values, and which
 * addresses and links come out of them. A test writes its content into a temporary directory,
 * hands the returned path to the loader and looks at the result, or at the error text when there
 * is none. The fixture is built anew for each test, so no file is carried from one to the next.
 * Within a test every write goes to the same path, so a file has to be loaded before the next one
 * is written.
 */
#include "platform/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace relmap;

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    // The local QFile closes on return, which flushes the content before the caller can load the
    // path. Truncating keeps the tail of a longer earlier case out of a shorter one.
    QString write(const QByteArray &content)
    {
        const QString path = dir.filePath(QStringLiteral("settings.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
};

TEST_F(SettingsTest, FileOverlaysOnlyTheMembersItNames)
{
    // Loaded without a path, this is the baseline for the members the file leaves out.
    const auto builtIn = Settings::Load();
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(builtIn->makerSiteUrl(), QStringLiteral("https://morvessa.com/"));

    QString error;
    const auto settings = Settings::Load(
        write(
            R"({"apiKey": "key-from-file", "adsTestMode": false, "helpUrl": "https://example.org/ヘルプ"})"),
        &error);
    ASSERT_TRUE(settings) << error.toStdString();
    EXPECT_EQ(settings->apiKey(), QStringLiteral("key-from-file"));
    EXPECT_EQ(settings->helpUrl(), QStringLiteral("https://example.org/ヘルプ"));
    // The ads mode picks the unit ids.
    EXPECT_EQ(builtIn->bannerUnitId(), QStringLiteral("house-banner-test"));
    // The file names no unit id; its adsTestMode of false alone turns "house-banner-test" into
    // "house-banner".
    EXPECT_EQ(settings->bannerUnitId(), QStringLiteral("house-banner"));
    EXPECT_EQ(settings->interstitialUnitId(), QStringLiteral("house-interstitial"));
    EXPECT_EQ(settings->databaseBaseUrl(), builtIn->databaseBaseUrl());
    EXPECT_EQ(settings->makerSiteUrl(), builtIn->makerSiteUrl());
}

TEST_F(SettingsTest, DamagedFileIsRefusedWithTheReason)
{
    struct Case
    {
        const char *content;
        const char *reason; // part of the message
    };
    // Names are matched by case: "apikey" is refused as unknown, not taken for "apiKey" or
    // skipped.
    const Case cases[] = {
        {"", "illegal value"},
        {"{\"apiKey\": \"a\",", "offset"},
        {"[1, 2]", "one JSON object"},
        {"{\"apikey\": \"a\"}", "unknown setting \"apikey\""},
        {"{\"adsTestMode\": \"no\"}", "\"adsTestMode\" must be true or false"},
        {"{\"apiKey\": 5}", "\"apiKey\" must be a text"},
        {"{\"databaseBaseUrl\": \"javascript:alert(1)\"}",
         "\"databaseBaseUrl\" must be an http or https address"},
        {"{\"storePageUrl\": \"file:///etc/passwd\"}", "\"storePageUrl\" must be an http or https address"},
    };
    for (const auto &c : cases) {
        // Fresh for each case, so a message left from the one before cannot satisfy the checks.
        QString error;
        const QString path = write(c.content);
        EXPECT_FALSE(Settings::Load(path, &error)) << c.content;
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }

    QString error;
    // A path that was given but does not exist is an error, with no fallback to the built-in
    // values.
    EXPECT_FALSE(Settings::Load(dir.filePath(QStringLiteral("absent.json")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("absent.json"))) << error.toStdString();
}

TEST_F(SettingsTest, LocalBackendServesEveryHostedApi)
{
    auto settings = Settings::Load();
    ASSERT_TRUE(settings);
    // With or without the closing slash the addresses are the same, with no doubled slash. Both
    // rounds use one object, so the second call must replace the first one's addresses, not extend
    // them.
    for (const char *root : {"http://127.0.0.1:5123", "http://127.0.0.1:5123/"}) {
        settings->PointAtBackend(QUrl(QString::fromUtf8(root)));
        EXPECT_EQ(settings->accountsBaseUrl(),
                  QStringLiteral("http://127.0.0.1:5123/identitytoolkit.googleapis.com"));
        EXPECT_EQ(settings->tokenBaseUrl(),
                  QStringLiteral("http://127.0.0.1:5123/securetoken.googleapis.com"));
        EXPECT_EQ(settings->databaseBaseUrl(), QStringLiteral("http://127.0.0.1:5123"));
        EXPECT_EQ(settings->publicPageLink("abc"), QStringLiteral("http://127.0.0.1:5123/p/abc"));
    }
}

TEST_F(SettingsTest, PublicPageLinksAreWebAddressesWithTheIdAsOnePathPart)
{
    for (const char *refused : {"", "javascript:alert(1)//", "file:///etc/", "not an address"})
        EXPECT_FALSE(Settings::Load(write(QStringLiteral(R"({"publicPageBaseUrl": "%1"})").arg(refused).toUtf8())))
            << refused;
    // The id is appended straight to the base, so a base ending in "#" carries it in the fragment.
    const auto hashed = Settings::Load(write(R"({"publicPageBaseUrl": "https://example.org/gallery.html#"})"));
    ASSERT_TRUE(hashed);
    EXPECT_EQ(hashed->publicPageLink("0f3a"), QStringLiteral("https://example.org/gallery.html#0f3a"));
    const auto settings = Settings::Load(write(R"({"publicPageBaseUrl": "https://example.org/p/"})"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->publicPageLink("0f3a"), QStringLiteral("https://example.org/p/0f3a"));
    // An id read from the database cannot reach another path or a query.
    EXPECT_EQ(settings->publicPageLink("../x?y#z"), QStringLiteral("https://example.org/p/..%2Fx%3Fy%23z"));
    EXPECT_EQ(settings->publicPageLink(""), QString());
}

} // namespace
