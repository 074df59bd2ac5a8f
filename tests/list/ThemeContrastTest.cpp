#include "engine/UiTheme.h"
#include "list/ListLook.h"
#include "ui/MsgBoxButton.h"
#include "ui/MsgBoxLook.h"

#include <gtest/gtest.h>

#include <vector>

using namespace relmap;

namespace {

Color of(const QColor &c)
{
    return {float(c.redF()), float(c.greenF()), float(c.blueF())};
}

} // namespace

// Every text colour of the theme is read against the backgrounds it is drawn on at a contrast of at
// least 4.5:1 (the usual bar for body text); disabled controls are faded on purpose and not listed.
TEST(ThemeContrast, TextMeetsFourAndAHalfToOne)
{
    using namespace ListLook;
    struct Pair
    {
        const char *where;
        Color text, background;
    };
    std::vector<Pair> pairs = {
        {"text on a card", UiTheme::text(), UiTheme::surface()},
        {"text on the page", UiTheme::text(), UiTheme::page()},
        {"soft text on a card", UiTheme::textSoft(), UiTheme::surface()},
        {"soft text on the page", UiTheme::textSoft(), UiTheme::page()},
        {"a primary button's caption", Color::white(), UiTheme::accent()},
        {"a light button's caption", UiTheme::accent(), UiTheme::accentSoft()},
        {"an accent link on a card", UiTheme::accent(), UiTheme::surface()},
        {"a warning under a field", UiTheme::warningText(), UiTheme::surface()},
        {"the list header", Color::white(), of(kHeader)},
        {"a list button", Color::white(), of(kAccent)},
        {"a row's link", of(kAccent), of(kCard)},
        {"a row's name", of(kInk), of(kCard)},
        {"a row's detail", of(kSubInk), of(kCard)},
        {"the empty list's note", of(kSubInk), of(kBackground)},
        {"Delete on a row", Color::white(), of(kDanger)},
        {"Download on a row", Color::white(), of(kDownload)},
    };
    for (const MsgBoxButton kind : {MsgBoxButton::Positive, MsgBoxButton::Negative, MsgBoxButton::Warning,
                                    MsgBoxButton::Info, MsgBoxButton::Purchase}) {
        const MsgBoxLook::ButtonColors colors = MsgBoxLook::ColorsOf(kind);
        pairs.push_back({"a message box button", colors.text, colors.fill});
    }
    for (const Pair &p : pairs) {
        SCOPED_TRACE(p.where);
        EXPECT_GE(UiTheme::ContrastRatio(p.text, p.background), 4.5);
    }
    // The measure itself: black on white is 21, a colour on itself 1.
    EXPECT_NEAR(UiTheme::ContrastRatio(Color::black(), Color::white()), 21.0, 1e-9);
    EXPECT_NEAR(UiTheme::ContrastRatio(UiTheme::accent(), UiTheme::accent()), 1.0, 1e-9);
}
