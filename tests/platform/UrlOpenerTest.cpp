/*
 * Checks which addresses may reach the browser. A handler put in place of the real opener records
 * the addresses or refuses them, so no browser starts. The handler is global and is removed at the
 * end of each test.
 */
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

TEST(UrlOpenerTest, OpensOnlyWebAddresses)
{
    struct Case
    {
        const char *address;
        bool opens;
    };
    // Case and outer blanks do not matter, but a missing host, a missing scheme or a line break
    // inside is refused.
    const Case cases[] = {
        {"http://morvessa.com/", true},
        {"https://morvessa.com/help?x=1#top", true},
        {"HTTPS://MORVESSA.COM/", true},
        {"  https://morvessa.com/  ", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"relmap://open?id=1", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"", false},
        {"https:", false},
        {"https:///no-host", false},
        {"morvessa.com", false},
        {"https://morvessa.com/\nforged log line", false},
    };
    QList<QUrl> opened;
    UrlOpener::SetHandler([&](const QUrl &url) {
        opened << url;
        return true;
    });
    for (const auto &c : cases) {
        opened.clear();
        EXPECT_EQ(UrlOpener::Open(QString::fromUtf8(c.address)), c.opens) << c.address;
        // A refused address must never get as far as the handler.
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.address;
    }
    // The handler refers to the local list, so it must not outlive this test.
    UrlOpener::SetHandler({});
}

TEST(UrlOpenerTest, ReportsWhenTheBrowserRefuses)
{
    // The address is valid here, so the false result can only come from the handler.
    UrlOpener::SetHandler([](const QUrl &) { return false; });
    EXPECT_FALSE(UrlOpener::Open(QStringLiteral("https://morvessa.com/")));
    UrlOpener::SetHandler({});
}

} // namespace
