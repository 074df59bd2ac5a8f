#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

TEST(WindowPlacementTest, TextRoundTripsAndDamageIsRefused)
{
    for (const WindowPlacement &placement :
         {WindowPlacement{{-40, 30, 1200, 800}, false}, WindowPlacement{{1920, 0, 960, 1040}, true}}) {
        const auto back = WindowPlacement::FromText(placement.ToText());
        ASSERT_TRUE(back) << placement.ToText().toStdString();
        EXPECT_EQ(back->normal, placement.normal);
        EXPECT_EQ(back->maximized, placement.maximized);
    }
    for (const char *text : {"", "1,2,3", "10,10,800,600,fullscreen", "10,10,800,600,maximized,x", "a,10,800,600",
                             "10,10,0,600", "10,10,-800,600", "10,10,99999,600", "10,10,800.5,600"})
        EXPECT_FALSE(WindowPlacement::FromText(QString::fromLatin1(text))) << text;
}

// A window left on a monitor that is gone (or moved off every desktop) comes back where it can be
// reached, at a size that fits; one that can still be grabbed stays where it was.
TEST(WindowPlacementTest, FittedToTheDesktops)
{
    const QList<QRect> one = {{0, 0, 1920, 1040}};
    const QList<QRect> two = {{0, 0, 1920, 1040}, {1920, 0, 2560, 1400}};
    struct Case
    {
        QRect saved;
        QList<QRect> desktops;
        QRect expected;
    };
    const Case cases[] = {
        {{100, 80, 1200, 800}, one, {100, 80, 1200, 800}},
        {{2200, 100, 1200, 800}, two, {2200, 100, 1200, 800}},
        {{1800, 100, 1200, 800}, one, {1800, 100, 1200, 800}}, // its title bar's left end still shows
        {{2200, 100, 1200, 800}, one, {360, 120, 1200, 800}},  // the second monitor is unplugged
        {{3000, 100, 2400, 1300}, one, {0, 0, 1920, 1040}},    // and the window was larger than the first
        {{100, -200, 1200, 800}, one, {360, 120, 1200, 800}},  // the title bar above the desktop
    };
    for (const Case &c : cases) {
        const auto fitted = WindowPlacement{c.saved, true}.FittedTo(c.desktops);
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->normal, c.expected) << c.saved.x() << "," << c.saved.y();
        EXPECT_TRUE(fitted->maximized);
    }
    EXPECT_FALSE((WindowPlacement{{0, 0, 800, 600}, false}.FittedTo({})));
}

} // namespace
