/*
 * Checks the pure calculations behind the diagram settings: typed text turned into a canvas size
 * or an opacity, numbers turned back into text, and the canvas that results from choosing a
 * built-in picture. The functions need no engine, so plain tables of inputs and expected results
 * are run through them.
 */
#include "dialogs/DiagramSettingsMath.h"

#include <gtest/gtest.h>

using namespace relmap;
using namespace relmap::DiagramSettingsMath;

namespace {

TEST(DiagramSettingsMath, TypedCanvasSizesOutsideThirtyToFourHundredGiveThirty)
{
    // Both ends of the range count as inside, spaces around the number are ignored and full-width
    // digits are read. Anything outside is replaced, not clamped: 401 gives 30, not 400.
    const struct
    {
        const char *text;
        float size;
    } cases[] = {{"30", 30},      {"400", 400},   {"64", 64},     {"120.5", 120.5f}, {" 200 ", 200},
                 {"２００", 200}, {"29", 30},     {"29.99", 30},  {"401", 30},       {"400.01", 30},
                 {"x", 30},       {"", 30},       {"-64", 30},    {"inf", 30},       {"nan", 30}};
    for (const auto &c : cases)
        EXPECT_EQ(CanvasSizeFromText(QString::fromUtf8(c.text)), c.size) << c.text;
}

TEST(DiagramSettingsMath, TypedOpacityOutsideATenthToOneGivesOne)
{
    // Here too a value out of range is replaced: 0.05 gives 1 and not the nearer 0.1.
    const struct
    {
        const char *text;
        float alpha;
    } cases[] = {{"0.1", 0.1f}, {"1", 1}, {"0.5", 0.5f}, {"１", 1},     {"0.05", 1},
                 {"1.5", 1},    {"0", 1}, {"abc", 1},    {"", 1},       {"nan", 1}};
    for (const auto &c : cases)
        EXPECT_EQ(AlphaFromText(QString::fromUtf8(c.text)), c.alpha) << c.text;
    // The float nearest to 0.1 is slightly larger, yet the text must stay short.
    EXPECT_EQ(NumberText(0.1f), "0.1");
    EXPECT_EQ(NumberText(64), "64");
}

TEST(DiagramSettingsMath, BuiltInPicturesSetTheCanvasAndTheToggles)
{
    // For a picture that is no pattern, the canvas keeps its larger side and takes the other from
    // the picture's proportions: 27 x 48 with a 600 x 800 picture keeps 48 and gets 48 * 600 / 800
    // = 36.
    const struct
    {
        float canvasWidth, canvasHeight;
        QSize picture;
        bool pattern;
        float width, height;
    } cases[] = {
        {64, 48, {800, 600}, false, 64, 48},
        {64, 48, {256, 256}, true, 64, 64},
        {64, 64, {600, 800}, false, 48, 64},
        {27, 48, {600, 800}, false, 36, 48},
        // The larger side stays, outside the typed range too.
        {1000, 20, {800, 600}, false, 1000, 750},
        {64, 64, {128, 64}, true, 64, 64},
        // Halves go to the even number: 2.5 gives 2, 3.5 gives 4.
        {8, 8, {16, 5}, false, 8, 2},
        {8, 8, {16, 7}, false, 8, 4},
        {8, 1, {16, 9}, false, 8, 4},
        // A canvas of no size is taken at a new diagram's 64 instead of dividing by zero.
        {0, 0, {800, 600}, false, 64, 48},
    };
    for (const auto &c : cases) {
        const ChosenCanvas out = CanvasForPicture(c.canvasWidth, c.canvasHeight, c.picture, c.pattern);
        EXPECT_EQ(out.width, c.width) << c.canvasWidth << "x" << c.canvasHeight;
        EXPECT_EQ(out.height, c.height) << c.canvasWidth << "x" << c.canvasHeight;
        EXPECT_EQ(out.isRepeat, c.pattern);
        // Repeating and printing the margin exclude each other, so a pattern turns the second off.
        EXPECT_EQ(out.isMarginPrint, !c.pattern);
    }
}

} // namespace
