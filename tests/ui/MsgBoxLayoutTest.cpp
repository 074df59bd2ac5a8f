/*
 * Checks the positions, sizes and picture scales that MsgBoxLayout::Arrange returns for message
 * box cards. The first test follows one card in exact numbers, the second runs a table of pictures
 * that do or do not fit. Expected points are centres measured from the middle of the card with y
 * up, so the content has a larger y than the buttons.
 */
#include "ui/MsgBoxLayout.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

const QSizeF kLayer{1080, 1920};

TEST(MsgBoxLayout, StacksContentAboveOneRowOfButtons)
{
    const MsgBoxLayout::Metrics m;
    // A text line 808 x 100 (the inner width) and a 400 x 300 picture, two buttons.
    const auto p = MsgBoxLayout::Arrange({{{808, 100}}, {{400, 300}, true}}, 2, kLayer, m);
    // Top to bottom: padding, text, gap, picture, gap, button row and padding, 720 in all. The
    // text centre is then at 360 - 56 - 50 = 254 and the picture centre at 26.
    const qreal height = 56 + 100 + 28 + 300 + 48 + 132 + 56;
    EXPECT_EQ(p.card, QSizeF(920, height));
    ASSERT_EQ(p.content.size(), 2u);
    EXPECT_EQ(p.content[0], QPointF(0, height / 2 - 56 - 50));
    EXPECT_EQ(p.content[1], QPointF(0, height / 2 - 56 - 100 - 28 - 150));
    EXPECT_EQ(p.contentScale, (std::vector<qreal>{1.0, 1.0}));
    // Equal buttons side by side across the inner width, left to right.
    EXPECT_EQ(p.buttonSize, QSizeF((808 - 24) / 2.0, 132));
    ASSERT_EQ(p.buttons.size(), 2u);
    EXPECT_LT(p.buttons[0].x(), p.buttons[1].x());
    EXPECT_DOUBLE_EQ(p.buttons[1].x() - p.buttons[0].x(), p.buttonSize.width() + 24);
    EXPECT_DOUBLE_EQ(p.buttons[0].x() - p.buttonSize.width() / 2, -808 / 2.0);
    EXPECT_DOUBLE_EQ(p.buttons[0].y(), -height / 2 + 56 + 66);
}

TEST(MsgBoxLayout, PicturesKeepTheirPixelSizeUnlessTheCardCannotHoldThem)
{
    struct Case
    {
        const char *name;
        QSizeF layer;
        QSizeF picture;
        qreal scale;
    };
    // In the too tall case 1920 less the two screen margins leaves 1840; paddings, text line, gap
    // and button row take 400 of it, so the scale is 1440 / 2048 = 0.703.
    const std::vector<Case> cases = {
        {"fits", kLayer, {512, 512}, 1.0},
        {"too wide: fitted to the inner width", kLayer, {1024, 576}, 808.0 / 1024},
        {"too tall: fitted to the screen height", kLayer, {576, 2048}, (1840 - 112 - 80 - 28 - 180) / 2048.0},
        {"narrow screen: the card narrows", {720, 1280}, {700, 300}, (720 - 80 - 112) / 700.0},
    };
    const MsgBoxLayout::Metrics m;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = MsgBoxLayout::Arrange({{{600, 80}}, {c.picture, true}}, 2, c.layer, m);
        EXPECT_DOUBLE_EQ(p.contentScale[0], 1.0); // the text line
        EXPECT_NEAR(p.contentScale[1], c.scale, 1e-9);
        EXPECT_LE(p.card.width(), c.layer.width() - 2 * m.screenMargin + 1e-9);
        EXPECT_LE(p.card.height(), c.layer.height() - 2 * m.screenMargin + 1e-6);
    }
}

} // namespace
