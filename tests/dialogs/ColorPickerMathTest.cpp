/*
 * Pins down the arithmetic behind the colour picker and the contents of its palettes: channel
 * values from text and slider, conversion between 0 to 1 and 0 to 255 colours, hex parsing and the
 * swatch layout.
 */
#include "dialogs/ColorPickerMath.h"
#include "dialogs/ColorPalettes.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

// Text that yields no integer gives 1, while an integer outside 0 to 255 gives 0, not the nearest
// bound.
TEST(ColorPickerMath, TypedChannels)
{
    const struct
    {
        const char *text;
        int channel;
    } cases[] = {
        {"abc", 1}, {"", 1},      {"12.5", 1},  {"99999999999", 1},                  // not an integer
        {"300", 0}, {"-5", 0},    {"256", 0},   {"-1", 0},                           // out of range
        {"0", 0},   {"255", 255}, {" 42 ", 42}, {"+7", 7},          {"１２３", 123}, // full-width digits
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColorPickerMath::ChannelFromText(QString::fromUtf8(c.text)), c.channel) << c.text;
}

TEST(ColorPickerMath, TruncatesToWholeStepsAndCarriesAlpha)
{
    // 0.5 * 255 is 127.5 and gives 127; 0.999 gives 254 and 0.0021 gives 0, where rounding would
    // give 128, 255 and 1. Alpha is not scaled.
    const Color c255 = ColorPickerMath::Generate255RGB({0.5f, 0.999f, 0.0021f, 0.5f});
    EXPECT_EQ(c255, Color(127, 254, 0, 0.5f));
    EXPECT_EQ(ColorPickerMath::From255(c255), Color(127 / 255.0f, 254 / 255.0f, 0, 0.5f));
    // A colour already on a step survives a round trip unchanged, so opening and closing the picker
    // never drifts a colour it made.
    for (int k = 0; k <= 255; ++k) {
        const Color c = ColorPickerMath::From255({float(k), float(k), float(k), 1});
        EXPECT_EQ(ColorPickerMath::From255(ColorPickerMath::Generate255RGB(c)), c) << k;
    }
    EXPECT_EQ(ColorPickerMath::ChannelFromSlider(127.9), 127);
    // Unlike typed text, a slider value above the range is clamped to 255.
    EXPECT_EQ(ColorPickerMath::ChannelFromSlider(300), 255);
}

// Accepts six hex digits with an optional leading #. Texts such as " 12345" and "+12345" have six
// characters, and a lenient number parser would take them, yet they must give the clear colour.
TEST(ColorPalettes, HexTexts)
{
    const struct
    {
        const char *text;
        Color color;
    } cases[] = {
        {"AAAAAA", {170 / 255.0f, 170 / 255.0f, 170 / 255.0f, 1}},
        {"#ff7675", {1, 118 / 255.0f, 117 / 255.0f, 1}},
        {"0029F5", {0, 41 / 255.0f, 245 / 255.0f, 1}},
        {"xxxxxx", Color::clear()},
        {"12345", Color::clear()},
        {"#1234567", Color::clear()},
        {" 12345", Color::clear()},
        {"+12345", Color::clear()},
        {"12#456", Color::clear()},
        {"", Color::clear()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColorPalettes::HexToColor(QString::fromLatin1(c.text)), c.color) << c.text;
}

TEST(ColorPalettes, TwelvePalettesOfThreeRowsOfTen)
{
    using namespace ColorPalettes;
    ASSERT_EQ(All().size(), 12u);
    EXPECT_EQ(Swatch(0, 0), HexToColor("AAAAAA"));
    EXPECT_EQ(Swatch(0, 29), HexToColor("EA37B6"));
    EXPECT_EQ(Swatch(3, 23), HexToColor("d50000"));
    EXPECT_EQ(Swatch(11, 29), HexToColor("263238"));
    EXPECT_EQ(Swatch(12, 0), Color::clear());
    EXPECT_EQ(Swatch(-1, 0), Color::clear());
    for (int p = 0; p < kCount; ++p)
        for (int i = 0; i < kSwatches; ++i) {
            // Palettes 1 and 2 fill only two rows; 3 to 10 leave the fifth and tenth places of the
            // third row empty; 0 and 11 are full. An empty place has alpha 0.
            const bool empty = (p == 1 || p == 2) ? i >= 20 : (p >= 3 && p <= 10 && (i == 24 || i == 29));
            EXPECT_EQ(Swatch(p, i).a, empty ? 0.0f : 1.0f) << p << " " << i;
        }
}

} // namespace
