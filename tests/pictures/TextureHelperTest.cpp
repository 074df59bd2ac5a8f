/*
 * Checks the picture operations on textures: resizing, cropping to a ratio, quarter turns,
 * recolouring and copying. The geometric tests use a picture whose colours encode each pixel's
 * position; coordPicture writes the position and originOf reads it back from the result, so a
 * wrong offset or direction shows as wrong coordinates. Plain colours serve where sampling or
 * blending is the point. The last test runs the operations through one table to check two shared
 * rules: no input gives no output, and the input is not changed.
 */
#include "pictures/TextureHelper.h"

#include <gtest/gtest.h>

#include <functional>

namespace relmap {
namespace {

// Every pixel holds its own coordinates (rows from the bottom), so a test can read back where a
// pixel of a result came from.
TexturePtr coordPicture(int w, int h)
{
    // Red and green take the low 8 bits of x and y, and blue takes 4 higher bits of each, so sides
    // up to 4096 are told apart. For x = 300, red is 44 and the upper half of blue is 1, which
    // reads back as 44 + 256.
    std::vector<Color> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.emplace_back(float(x & 255) / 255.0f, float(y & 255) / 255.0f,
                                float(((x >> 8) << 4) | (y >> 8)) / 255.0f, 1.0f);
    return Texture2D::FromPixels(w, h, pixels);
}

int byte(float channel)
{
    // Rounding is needed because n / 255 * 255 can come out slightly below n in float, and a plain
    // cast would then give n - 1.
    return int(std::lround(channel * 255.0f));
}

QPoint originOf(const TexturePtr &t, int x, int y)
{
    const Color c = t->GetPixel(x, y);
    const int high = byte(c.b);
    return {byte(c.r) | ((high >> 4) << 8), byte(c.g) | ((high & 15) << 8)};
}

QSize sizeOf(const TexturePtr &t)
{
    return {t->width(), t->height()};
}

TexturePtr solid(int w, int h, const QColor &color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return Texture2D::FromImage(image);
}

TEST(TextureHelper, AdjustedSizeRoundsInSinglePrecision)
{
    struct Case
    {
        QSize in;
        int adjust;
        QSize out;
    };
    // A fraction goes up to the next whole pixel: 200 * 256 / 300 = 170.67 gives 171. That is why
    // a float product just above 768 ends as 769, and why a change to double or to another formula
    // may shift results by one.
    const std::vector<Case> cases = {
        {{2000, 1500}, 1024, {1024, 769}}, // the float product lands just above 768
        {{1080, 1920}, 1024, {576, 1024}}, {{500, 250}, 1024, {1024, 512}}, // enlarged as well
        {{300, 200}, 256, {256, 171}},     {{640, 640}, 256, {256, 256}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextureHelper::AdjustedSize(c.in, c.adjust), c.out) << c.in.width() << "x" << c.in.height();

    // The texture version must agree with the size calculation, including the extra row.
    EXPECT_EQ(sizeOf(TextureHelper::AdjustResizedTexture(solid(2000, 1500, Qt::red), 1024)),
              QSize(1024, 769));
}

TEST(TextureHelper, ResizeStretchesWithSmoothSampling)
{
    const TexturePtr stretched =
        TextureHelper::GetResizedTexture(solid(300, 200, QColor(10, 200, 30)), 256, 256);
    ASSERT_TRUE(stretched);
    EXPECT_EQ(sizeOf(stretched), QSize(256, 256));
    // A plain colour must come out unchanged even at the corners, where sampling beyond the edge
    // would mix in something else.
    for (QPoint p : {QPoint(0, 0), QPoint(255, 255), QPoint(128, 3)})
        EXPECT_EQ(stretched->GetPixel(p.x(), p.y()).toQColor(), QColor(10, 200, 30));

    // Black | white enlarged: smooth sampling leaves greys in between, rising left to right.
    const TexturePtr ramp =
        TextureHelper::GetResizedTexture(Texture2D::FromPixels(2, 1, {Color::black(), Color::white()}), 8, 1);
    ASSERT_TRUE(ramp);
    bool sawGrey = false;
    for (int x = 1; x < 8; ++x) {
        EXPECT_GE(ramp->GetPixel(x, 0).r, ramp->GetPixel(x - 1, 0).r);
        // The margins keep near-black and near-white from counting as grey; nearest-pixel sampling
        // would leave the flag false.
        sawGrey |= ramp->GetPixel(x, 0).r > 0.05f && ramp->GetPixel(x, 0).r < 0.95f;
    }
    EXPECT_TRUE(sawGrey);

    // A side of zero gives no picture, even though the source is valid.
    EXPECT_FALSE(TextureHelper::GetResizedTexture(stretched, 0, 10));
}

TEST(TextureHelper, AdjustTextureKeepsTheMiddle)
{
    struct Case
    {
        QSize in;
        int ratioW, ratioH;
        QSize out;
        QPoint firstKept; // coordinates, from the bottom, of the result's pixel (0, 0)
    };
    // The side that is too long is cut and half the leftover, rounded down, is skipped at the
    // start: 301 - 100 = 201 skips 100 columns on the left and 101 on the right. For 3:1, 200 / 3
    // is cut to 66 rows, leaving 134 and a start at 67.
    const std::vector<Case> cases = {
        {{300, 100}, 1, 1, {100, 100}, {100, 0}},
        {{100, 300}, 1, 1, {100, 100}, {0, 100}},
        {{301, 100}, 1, 1, {100, 100}, {100, 0}},
        {{100, 301}, 1, 1, {100, 100}, {0, 100}}, // odd leftover: one more row above than below
        {{200, 200}, 3, 1, {200, 66}, {0, 67}},   // 66.67 rows truncated
        {{320, 240}, 16, 9, {320, 180}, {0, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.in.width() << "x" << c.in.height() << " to " << c.ratioW << ":" << c.ratioH);
        const TexturePtr out =
            TextureHelper::GetAdjustTexture(coordPicture(c.in.width(), c.in.height()), c.ratioW, c.ratioH);
        ASSERT_TRUE(out);
        EXPECT_EQ(sizeOf(out), c.out);
        EXPECT_EQ(originOf(out, 0, 0), c.firstKept);
        // First and last pixel together show that the result is a plain cut-out, neither scaled
        // nor turned.
        EXPECT_EQ(originOf(out, out->width() - 1, out->height() - 1),
                  c.firstKept + QPoint(c.out.width() - 1, c.out.height() - 1));
    }

    const TexturePtr already = coordPicture(200, 100);
    // A picture that already has the ratio is returned as the same object, without a copy.
    EXPECT_EQ(TextureHelper::GetAdjustTexture(already, 2, 1), already);
    EXPECT_FALSE(TextureHelper::GetAdjustTexture(already, 0, 1));
    // -2 : -1 has the same quotient as 2 : 1, so the signs must be checked separately.
    EXPECT_FALSE(TextureHelper::GetAdjustTexture(already, -2, -1));
}

TEST(TextureHelper, RotateMovesEveryPixelAQuarterTurn)
{
    const int W = 3, H = 2;
    const TexturePtr in = coordPicture(W, H);
    const TexturePtr cw = TextureHelper::RotateTexture(in, true);
    const TexturePtr ccw = TextureHelper::RotateTexture(in, false);
    ASSERT_TRUE(cw && ccw);
    EXPECT_EQ(sizeOf(cw), QSize(H, W));
    EXPECT_EQ(sizeOf(ccw), QSize(H, W));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Rows count from the bottom. Clockwise, the bottom-left pixel (0, 0) of the 3 x 2
            // picture moves to (0, 2), the top left of the 2 x 3 result; the other way it moves to
            // (1, 0), the bottom right.
            EXPECT_EQ(originOf(cw, y, W - 1 - x), QPoint(x, y));
            EXPECT_EQ(originOf(ccw, H - 1 - y, x), QPoint(x, y));
        }

    TexturePtr turned = in;
    for (int i = 0; i < 4; ++i)
        turned = TextureHelper::RotateTexture(turned, true);
    EXPECT_EQ(turned->GetPixels(), in->GetPixels());
}

TEST(TextureHelper, ExchangeLayerColorBlendsByBrightness)
{
    const Color main(0.2f, 0.4f, 0.6f, 0.0f); // the colours' alphas are not used
    const Color sub(1.0f, 0.8f, 0.0f, 0.5f);
    struct Case
    {
        QColor in;
        Color out;
    };
    // The blend factor is the plain mean of red, green and blue: black gives main, white gives
    // sub, pure red is one third of the way and cyan two thirds. Red thus gives 0.2 + 0.8 / 3 =
    // 0.467 in the red channel. Weighted luminance would fail these rows.
    const std::vector<Case> cases = {
        {QColor(0, 0, 0), {0.2f, 0.4f, 0.6f, 1.0f}},
        {QColor(255, 255, 255), {1.0f, 0.8f, 0.0f, 1.0f}},
        {QColor(255, 255, 255, 0), {1.0f, 0.8f, 0.0f, 1.0f}}, // input alpha ignored as well
        {QColor(255, 0, 0), {0.2f + (1.0f - 0.2f) / 3, 0.4f + (0.8f - 0.4f) / 3, 0.6f - 0.6f / 3, 1.0f}},
        {QColor(0, 255, 255),
         {0.2f + 2 * (1.0f - 0.2f) / 3, 0.4f + 2 * (0.8f - 0.4f) / 3, 0.6f - 2 * 0.6f / 3, 1.0f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.name(QColor::HexArgb).toStdString());
        const TexturePtr out = TextureHelper::ExchangeLayerColorTexture(solid(2, 3, c.in), main, sub);
        ASSERT_TRUE(out);
        EXPECT_EQ(sizeOf(out), QSize(2, 3));
        const Color got = out->GetPixel(1, 2);
        // Storing a channel in 8 bits can move it by up to half a step of 1/255.
        EXPECT_NEAR(got.r, c.out.r, 0.5f / 255);
        EXPECT_NEAR(got.g, c.out.g, 0.5f / 255);
        EXPECT_NEAR(got.b, c.out.b, 0.5f / 255);
        EXPECT_EQ(got.a, 1.0f);
    }
}

TEST(TextureHelper, CopyAndDisplayPictureCoverTheWholePicture)
{
    const TexturePtr in = coordPicture(5, 4);
    const TexturePtr copy = TextureHelper::CopyPicture(in);
    ASSERT_TRUE(copy);
    // Compares the pointers: the copy must be a separate object although its pixels are equal.
    EXPECT_NE(copy, in);
    EXPECT_EQ(copy->image().format(), in->image().format());
    EXPECT_EQ(copy->GetPixels(), in->GetPixels());

    const auto shown = TextureHelper::ToDisplayPicture(in);
    ASSERT_TRUE(shown);
    // The display picture refers to the given texture itself and covers it in pixel units.
    EXPECT_EQ(shown->texture, in);
    EXPECT_EQ(shown->rect, QRectF(0, 0, 5, 4));
    EXPECT_EQ(shown->pivot, QPointF(0, 0));
}

TEST(TextureHelper, NoneGivesNoneAndInputsStayUntouched)
{
    using Op = std::function<TexturePtr(const TexturePtr &)>;
    const std::vector<std::pair<const char *, Op>> ops = {
        {"resize", [](auto &t) { return TextureHelper::GetResizedTexture(t, 7, 9); }},
        {"adjust resize", [](auto &t) { return TextureHelper::AdjustResizedTexture(t, 16); }},
        {"adjust", [](auto &t) { return TextureHelper::GetAdjustTexture(t, 1, 1); }},
        {"rotate", [](auto &t) { return TextureHelper::RotateTexture(t, true); }},
        {"rotate back", [](auto &t) { return TextureHelper::RotateTexture(t, false); }},
        {"copy", [](auto &t) { return TextureHelper::CopyPicture(t); }},
        {"exchange",
         [](auto &t) { return TextureHelper::ExchangeLayerColorTexture(t, Color::black(), Color::white()); }},
    };
    // The sides must differ, because cropping a square to 1:1 would hand back the input and fail
    // the check for a new object.
    const TexturePtr in = coordPicture(6, 4);
    // A copy taken beforehand, so that changes made in place would be noticed.
    const std::vector<Color> before = in->GetPixels();
    for (const auto &[name, op] : ops) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(op(nullptr));
        const TexturePtr out = op(in);
        ASSERT_TRUE(out);
        EXPECT_NE(out, in);
        EXPECT_EQ(sizeOf(in), QSize(6, 4));
        EXPECT_EQ(in->GetPixels(), before);
    }
    // Stands outside the table because its return type differs.
    EXPECT_FALSE(TextureHelper::ToDisplayPicture(nullptr));
}

} // namespace
} // namespace relmap
