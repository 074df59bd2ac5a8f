#include "engine/Canvas.h"
#include "engine/DeviceBlit.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ImageRenderer.h"
#include "engine/LineRenderer.h"
#include "engine/NodeItem.h"
#include "engine/PolylineItem.h"
#include "engine/ScaledPixmapCache.h"
#include "engine/ShapeItem.h"
#include "engine/Text.h"
#include "engine/TextItem.h"
#include "engine/VectorShape.h"

#include <QGraphicsView>
#include <QPainter>
#include <QPicture>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace relmap;

namespace {

// Top half green, bottom half blue, as a picture is seen upright.
TexturePtr twoTone(int w = 4, int h = 4)
{
    QImage picture(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixelColor(x, y, y < h / 2 ? Qt::green : Qt::blue);
    return Texture2D::FromImage(picture);
}

bool close(QColor a, QColor b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The reference screen with a canvas "UI": one unit per pixel, canvas (x, y) at screen pixel
// (540 + x, 960 - y).
class DrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui = GameObject::Create("UI");
        ui->AddComponent<Canvas>();
    }
    GameObject *make(QSizeF size, QPointF at = {})
    {
        GameObject *o = GameObject::Create("Part", ui);
        o->SetRect(size);
        o->SetLocalPosition(at);
        return o;
    }
    QColor at(int canvasX, int canvasY)
    {
        if (shot.isNull())
            shot = engine.RenderToImage();
        return shot.pixelColor(540 + canvasX, 960 - canvasY);
    }
    Engine engine;
    GameObject *ui = nullptr;
    QImage shot;
};

TEST_F(DrawingTest, ShapesFillOutlineAndCarryTexturesUpright)
{
    // Triangle (apex up), 200 x 200 at (-300, 0); outlined circle at (0, 0); a picture in a star at (300, 0).
    auto *triangle =
        make({200, 200}, {-300, 0})->AddComponent<VectorShape>(ShapeType::Triangle, Color(1, 0, 0));
    auto *circle = make({200, 200})->AddComponent<VectorShape>(ShapeType::Ellipse, Color(1, 1, 1));
    circle->SetOutline(Color(0, 0, 1), 20);
    auto *star = make({200, 200}, {300, 0})->AddComponent<VectorShape>(ShapeType::Star, Color::white());
    star->SetFillTexture(twoTone(64, 64));
    (void)triangle;

    EXPECT_TRUE(close(at(-390, -90), Qt::red));  // lower-left corner: inside
    EXPECT_TRUE(close(at(-390, 90), Qt::black)); // upper-left corner: outside
    EXPECT_TRUE(close(at(0, 0), Qt::white));     // circle's middle
    EXPECT_TRUE(close(at(0, 90), Qt::blue));     // its outline, inside the rect
    EXPECT_TRUE(close(at(0, 103), Qt::black));   // nothing past the rect
    EXPECT_TRUE(close(at(300, 60), Qt::green));  // the star's upper arm: the picture's top half
    EXPECT_TRUE(close(at(300, -20), Qt::blue));  // its lower half
}

TEST_F(DrawingTest, GraphicsFollowTheirRectAndEnabledFlagAfterTheFrame)
{
    GameObject *part = make({100, 100});
    auto *shape = part->AddComponent<VectorShape>(ShapeType::Rectangle, Color(1, 0, 0));
    shape->SetEnabled(false);
    engine.Step();
    EXPECT_TRUE(close(at(0, 0), Qt::black));
    shape->SetEnabled(true);
    engine.Step();
    shot = {};
    EXPECT_TRUE(close(at(0, 0), Qt::red));

    part->SetRect({300, 300});
    engine.Step();
    shot = {};
    EXPECT_TRUE(close(at(120, 0), Qt::red)) << "grew with its rect";
    // Changed twice in a frame and back: the drawing ends where the rect ends.
    part->SetRect({50, 50});
    part->SetRect({300, 300}, {0, 0});
    engine.Step();
    shot = {};
    EXPECT_TRUE(close(at(250, 250), Qt::red));
    EXPECT_TRUE(close(at(-20, 20), Qt::black));
}

TEST_F(DrawingTest, ImagesKeepAspectTintAndTile)
{
    // A 2:1 picture kept in a 300 x 300 rect shows 300 x 150, centred.
    make({300, 300}, {-300, 0})->AddComponent<Image>(twoTone(8, 4))->SetPreserveAspect(true);
    // A white picture tinted red; a panel without a picture in its colour.
    QImage white(4, 4, QImage::Format_ARGB32);
    white.fill(Qt::white);
    make({100, 100}, {0, 300})->AddComponent<Image>(Texture2D::FromImage(white), Color(1, 0, 0));
    make({100, 100}, {0, -300})->AddComponent<Image>(TexturePtr(), Color(0, 1, 1));
    // Tiles of 50 x 50 over 200 x 100: the pattern repeats every 50 units from the top-left corner.
    make({200, 100}, {300, 0})->AddComponent<Image>(twoTone())->SetTiled({50, 50});

    EXPECT_TRUE(close(at(-300, 60), Qt::green));
    EXPECT_TRUE(close(at(-300, -60), Qt::blue));
    EXPECT_TRUE(close(at(-300, 110), Qt::black));
    EXPECT_TRUE(close(at(0, 300), Qt::red));
    EXPECT_TRUE(close(at(0, -300), Qt::cyan));
    EXPECT_TRUE(close(at(300, 40), Qt::green));  // first row of tiles, upper half
    EXPECT_TRUE(close(at(300, 10), Qt::blue));   // its lower half
    EXPECT_TRUE(close(at(300, -10), Qt::green)); // second row starts again
}

TEST_F(DrawingTest, WorldSpritesAreCentredAndMirrored)
{
    GameObject *arrow = GameObject::Create("Arrow");
    // World units: 1920 on 1920 pixels, origin at the screen centre.
    auto *sprite = arrow->AddComponent<ImageRenderer>(twoTone());
    sprite->SetDrawSize(QSizeF(200, 200));
    EXPECT_TRUE(close(at(0, 50), Qt::green));
    sprite->SetFlip(false, true);
    shot = {};
    EXPECT_TRUE(close(at(0, 50), Qt::blue));
    EXPECT_TRUE(close(at(0, 150), Qt::black));
}

int darkPixels(const QImage &shot, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += shot.pixelColor(x, y).lightness() < 128;
    return n;
}

TEST_F(DrawingTest, TextDrawsUprightInsideItsRectAndAutoSizes)
{
    auto *panel = make({800, 200}, {0, 0})->AddComponent<Image>(TexturePtr(), Color::white());
    auto *text = panel->gameObject()->AddComponent<Text>(QString("日本語 Text"), 80);
    text->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QImage image = engine.RenderToImage();
    // Top-aligned: the glyphs fill the upper half of the rect (screen y 860 .. 960), not the lower.
    EXPECT_GT(darkPixels(image, QRect(140, 860, 800, 100)), 500);
    EXPECT_EQ(darkPixels(image, QRect(140, 980, 800, 80)), 0);

    // Auto-size: the biggest size that fits, so a taller rect gets a bigger text.
    text->SetAutoSize(true, 10, 400);
    const qreal inLow = text->usedFontSize();
    EXPECT_LE(text->preferredHeight(), 200.5);
    text->gameObject()->SetSize({800, 400});
    engine.Step();
    EXPECT_GT(text->usedFontSize(), inLow);
    text->SetWrap(false);
    text->SetText(QString(200, QChar(0x6F22)));
    EXPECT_EQ(text->usedFontSize(), 10); // never below the minimum, even when it cannot fit

    // Vertical text stacks the characters.
    auto *vertical = make({100, 600}, {-450, 0})->AddComponent<Text>(QString("縦書き"), 60);
    vertical->SetVertical(true);
    EXPECT_GT(vertical->preferredHeight(), 2.5 * 60);
    EXPECT_LT(vertical->preferredWidth(), 1.5 * 60);
}

TEST_F(DrawingTest, LinesAreSolidDashedOrTiled)
{
    GameObject *world = GameObject::Create("Lines");
    auto line = [world](qreal y) {
        GameObject *o = GameObject::Create("Line", world);
        auto *r = o->AddComponent<LineRenderer>();
        r->SetPositions({{-400, y}, {400, y}});
        r->SetWidth(20);
        r->SetColors(Color(1, 1, 0), Color(1, 1, 0));
        return r;
    };
    line(200);
    LineMaterial dashes;
    dashes.dashPattern = {2, 2}; // 40 on, 40 off at width 20
    line(0)->SetMaterial(dashes);
    // Left half opaque, right half clear; one tile every 40 units along the line.
    QImage tile(16, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 16; ++x)
        tile.setPixelColor(x, 0, x < 8 ? Qt::white : Qt::transparent);
    LineMaterial tiled;
    tiled.texture = Texture2D::FromImage(tile);
    tiled.mainTextureScale = {1.0 / 40, 1};
    LineRenderer *t = line(-200);
    t->SetTextureMode(LineRenderer::TextureMode::Tile);
    t->SetMaterial(tiled);

    EXPECT_TRUE(close(at(-300, 200), Qt::yellow));
    EXPECT_TRUE(close(at(-300, 215), Qt::black));   // beyond half the width
    EXPECT_TRUE(close(at(-380, 0), Qt::yellow));    // first dash: 0 .. 40 from the start
    EXPECT_TRUE(close(at(-340, 0), Qt::black));     // first gap: 40 .. 80
    EXPECT_TRUE(close(at(-300, 0), Qt::yellow));    // second dash: 80 .. 120
    EXPECT_TRUE(close(at(-390, -200), Qt::yellow)); // tile 0 .. 40: opaque half first
    EXPECT_TRUE(close(at(-370, -200), Qt::black));
    EXPECT_TRUE(close(at(-350, -200), Qt::yellow)); // next tile
}

TEST_F(DrawingTest, CachedDrawingsFollowEveryChange)
{
    // Small enough to be drawn from their cached pixmaps.
    GameObject *o = make({100, 100});
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle, Color(1, 0, 0));
    // 120 x 80 with a 40-unit glyph: the text lies inside its rect, so it is cached as well.
    auto *text = make({120, 80}, {0, -200})->AddComponent<Text>(QString("■"), 40);
    text->SetColor(Color(0, 1, 0));
    text->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_TRUE(close(at(0, 0), Qt::red));
    auto glyphs = [this](int fromX) {
        int n = 0;
        for (int x = fromX; x < fromX + 40; ++x)
            n += close(at(x, -200), Qt::green, 40);
        return n;
    };
    EXPECT_GT(glyphs(-60), 10);
    EXPECT_EQ(glyphs(20), 0);

    shape->SetColor(Color(0, 0, 1));
    o->SetLocalPosition({300, 0});
    text->SetText(QString("　　■")); // two ideographic spaces: one em each
    engine.Step();
    shot = {};
    EXPECT_TRUE(close(at(300, 0), Qt::blue));
    EXPECT_TRUE(close(at(0, 0), Qt::black));
    EXPECT_EQ(glyphs(-60), 0);
    EXPECT_GT(glyphs(20), 10);

    shape->SetShapeType(ShapeType::Ellipse);
    shot = {};
    EXPECT_TRUE(close(at(300 + 48, 48), Qt::black)); // the corner is outside the ellipse now
}

TEST_F(DrawingTest, TextFitToWidthShrinksThenCutsAndNeverOverflows)
{
    struct Case
    {
        const char *text;
        qreal width;
        bool shrunk, atLeast;
    };
    // A 40-unit text shrunk to no less than 20.
    const std::vector<Case> cases = {
        {"Ann", 400, false, false},
        {"Mallory Longname", 250, true, false},
        {"Mallory Longname-Smithson of Somewhere Far", 200, true, true}, // still too long: cut
    };
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const qreal y = 400 - 200 * row++;
        auto *text = make({c.width, 60}, {0, y})->AddComponent<Text>(QString(c.text), 40);
        text->SetWrap(false);
        text->SetAlignment(Qt::AlignCenter);
        text->SetColor(Color::white());
        text->SetFitWidth(true, 20);
        if (c.shrunk) {
            EXPECT_LT(text->usedFontSize(), 40);
        } else {
            EXPECT_EQ(text->usedFontSize(), 40);
        }
        if (c.atLeast) {
            EXPECT_EQ(text->usedFontSize(), 20);
        }
        shot = {};
        at(0, 0);
        const int left = 540 - int(c.width / 2), top = 960 - int(y) - 30;
        auto lit = [this](QRect area) {
            int n = 0;
            for (int py = area.top(); py <= area.bottom(); ++py)
                for (int px = area.left(); px <= area.right(); ++px)
                    n += shot.pixelColor(px, py).lightness() > 128;
            return n;
        };
        EXPECT_GT(lit(QRect(left, top, int(c.width), 60)), 50);
        EXPECT_EQ(lit(QRect(left - 60, top, 58, 60)), 0) << "nothing left of the rect";
        EXPECT_EQ(lit(QRect(left + int(c.width) + 2, top, 58, 60)), 0) << "nothing right of it";
    }
}

TEST_F(DrawingTest, WholeCachedDrawingsAreKeptByQtAndFollowEveryChange)
{
    EngineView view(engine);
    view.resize(1080, 1920);
    view.show();
    // Both larger than what is kept as a pixmap by default.
    GameObject *o = make({600, 400});
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle, Color(1, 0, 0));
    shape->SetCachedWhole(true);
    auto *text = make({800, 200}, {0, -500})->AddComponent<Text>(QString("■■■■"), 150);
    text->SetColor(Color(0, 1, 0));
    text->SetCachedWhole(true);
    int cached = 0;
    for (QGraphicsItem *item : engine.scene()->items())
        if (qgraphicsitem_cast<ShapeItem *>(item) || qgraphicsitem_cast<TextItem *>(item))
            cached += item->cacheMode() == QGraphicsItem::DeviceCoordinateCache;
    EXPECT_EQ(cached, 2);

    auto pixel = [&view](int canvasX, int canvasY) {
        return view.grab().toImage().pixelColor(540 + canvasX, 960 - canvasY);
    };
    EXPECT_TRUE(close(pixel(280, 180), Qt::red));
    EXPECT_TRUE(close(pixel(0, -500), Qt::green, 40));

    o->SetLocalPosition({0, 500});
    shape->SetColor(Color(0, 0, 1));
    text->SetText(QString("　　　　"));
    engine.Step();
    EXPECT_TRUE(close(pixel(280, 680), Qt::blue));
    EXPECT_TRUE(close(pixel(0, 0), Qt::black));
    EXPECT_TRUE(close(pixel(0, -500), Qt::black, 40));
}

TEST_F(DrawingTest, GraphicsSettleWhatChangedOutsideTheirOwnUpdate)
{
    GameObject *o = make({100, 100});
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle, Color(1, 0, 0));
    engine.Step();
    auto red = [this](int x, int y) {
        shot = {};
        return close(at(x, y), Qt::red);
    };

    // A size set after the frame's updates is drawn by the end of that frame.
    shape->DelayMethod(1, [o] { o->SetSize({300, 100}); });
    engine.Step();
    engine.Step();
    EXPECT_TRUE(red(120, 0));

    // Disabled while its object is inactive: still hidden when the object comes back.
    o->SetActive(false);
    engine.Step();
    shape->SetEnabled(false);
    engine.Step();
    o->SetActive(true);
    engine.Step();
    EXPECT_FALSE(red(0, 0));

    // Enabled again, it shows the size its object took in the meantime.
    o->SetActive(false);
    engine.Step();
    o->SetSize({100, 300});
    shape->SetEnabled(true);
    o->SetActive(true);
    engine.Step();
    EXPECT_TRUE(red(0, 120));
    EXPECT_FALSE(red(120, 0));
}

TEST(ScaledPixmapCache, ShrinksToTheShownSizeAndTints)
{
    ScaledPixmapCache cache;
    QImage big(400, 200, QImage::Format_ARGB32);
    big.fill(QColor(200, 100, 50, 255));
    cache.SetSource(Texture2D::FromImage(big), Color(0.5f, 1, 1, 0.5f));
    EXPECT_EQ(cache.PixmapFor({100, 50}).size(), QSize(100, 50));
    EXPECT_EQ(cache.PixmapFor({800, 400}).size(), QSize(400, 200)); // never larger than the picture
    const QColor c = cache.PixmapFor({100, 50}).toImage().pixelColor(10, 10);
    EXPECT_NEAR(c.red(), 100, 2);
    EXPECT_NEAR(c.green(), 100, 2);
    EXPECT_NEAR(c.alpha(), 128, 2);
}

} // namespace

// A culling subtree keeps its bounds up to date with what is drawn below it: a paint of only the
// region a part moved (or grew) into still shows it, and a paint that misses the subtree skips it.
TEST(CullingTest, SubtreeBoundsFollowMovedAndResizedParts)
{
    Engine engine;
    GameObject *ui = GameObject::Create("UI");
    ui->AddComponent<Canvas>();
    GameObject *node = GameObject::Create("Node", ui);
    node->SetCullsSubtree(true);
    GameObject *part = GameObject::Create("Part", node);
    part->SetRect({100, 100});
    part->AddComponent<VectorShape>(ShapeType::Rectangle, Color(1, 0, 0));
    engine.Step();

    QGraphicsView view(engine.scene());
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFixedSize(1080, 1920);
    view.setSceneRect(0, 0, 1080, 1920);
    // Paints only the 20-pixel square round canvas point (x, y) and reads its middle.
    auto paintedAt = [&](int x, int y) {
        QImage image(1080, 1920, QImage::Format_ARGB32);
        image.fill(Qt::black);
        const QRect region(540 + x - 10, 960 - y - 10, 20, 20);
        view.viewport()->render(&image, region.topLeft(), QRegion(region));
        return image.pixelColor(540 + x, 960 - y);
    };
    EXPECT_TRUE(close(paintedAt(0, 0), Qt::red));

    part->SetLocalPosition({300, 0});
    engine.Step();
    EXPECT_TRUE(close(paintedAt(300, 0), Qt::red)) << "moved out of its old bounds";
    part->SetRect({400, 100});
    engine.Step();
    EXPECT_TRUE(close(paintedAt(480, 0), Qt::red)) << "grew out of its old bounds";

    EXPECT_TRUE(node->nodeItem()->boundingRect().contains(QRectF(100, -50, 400, 100)));
    EXPECT_TRUE(close(paintedAt(0, 400), Qt::black));
}

// Outside texts can be of any length: what is laid out is bounded, what is kept is the whole text.
TEST(TextItemShortening, LongTextsAreShownCutWithAnEllipsis)
{
    const qsizetype most = TextItem::kMaxShownCharacters;
    const QString ellipsis(QChar(0x2026));
    const QString manyLines = QStringLiteral("line\n").repeated(TextItem::kMaxShownLines + 50);
    // A face outside the basic plane just where the cut falls stays whole.
    const QString pairAtCut = QString(most - 1, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "tail";
    struct Case
    {
        QString text, shown;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Ann"), QStringLiteral("Ann")},
        {QString(most, QLatin1Char('x')), QString(most, QLatin1Char('x'))},
        {QString(1000000, QLatin1Char('x')), QString(most, QLatin1Char('x')) + ellipsis},
        {manyLines, QStringLiteral("line\n").repeated(TextItem::kMaxShownLines - 1) + "line" + ellipsis},
        {pairAtCut, QString(most - 1, QLatin1Char('x')) + ellipsis},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        EXPECT_EQ(TextItem::Shortened(c.text), c.shown);
    }
    TextItem item;
    item.SetText(QString(1000000, QLatin1Char('y')));
    EXPECT_EQ(item.text().size(), 1000000);
}

namespace {

TextStyle AutoSized(bool vertical, bool wrap, qreal least, qreal most)
{
    TextStyle style;
    style.alignment = Qt::AlignCenter;
    style.vertical = vertical;
    style.wrap = wrap;
    style.autoSize = true;
    style.minSize = least;
    style.maxSize = most;
    style.lineSpacing = vertical ? 0.85 : 1.0;
    return style;
}

} // namespace

// The size an auto-sized text takes is the largest whole size in its range at which it fits, found
// here by laying the text out at every size of the range. Wrapped texts take fewer lines when smaller,
// so the size one layout's proportions point to may be too small or too large.
TEST(TextMeasures, AutoSizeTakesTheLargestSizeThatFits)
{
    struct Case
    {
        QString text;
        QSizeF rect;
        TextStyle style;
    };
    const QString longName = QStringLiteral("Mallory Longname-Smithson of Somewhere Far");
    const std::vector<Case> cases = {
        {QStringLiteral("Person 1234"), {260, 90}, AutoSized(true, false, 4, 81)},
        {QStringLiteral("山田 花子"), {260, 90}, AutoSized(true, false, 4, 81)},
        {QStringLiteral("Ann"), {260, 90}, AutoSized(true, false, 4, 81)},
        {QStringLiteral("Ann"), {800, 200}, AutoSized(false, true, 10, 120)},
        {longName, {300, 200}, AutoSized(false, true, 10, 120)},
        {longName + QStringLiteral(" ") + longName, {500, 400}, AutoSized(false, true, 10, 120)},
        {QStringLiteral("a b c d e f g h i j k l"), {100, 500}, AutoSized(false, true, 10, 120)},
        {QStringLiteral("aaaa bbbb cccc dddd"), {150, 130}, AutoSized(false, true, 10, 120)},
        {QStringLiteral("aaaa bbbb cccc dddd"), {400, 130}, AutoSized(false, true, 10, 120)},
        {longName, {300, 60}, AutoSized(false, false, 4, 90)},
        {QString(200, QChar(0x6F22)), {300, 60}, AutoSized(false, false, 10, 40)}, // fits at no size
        {QStringLiteral("Ann"), {1e30, 1e30}, AutoSized(false, true, 10, 120)},
        {QStringLiteral("Ann"), {std::nan(""), 50}, AutoSized(false, false, 10, 60)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        SCOPED_TRACE(c.rect.width());
        TextItem item;
        item.SetRect(QRectF(QPointF(), c.rect));
        item.SetText(c.text);
        item.SetStyle(c.style);
        auto at = [&](int size) {
            auto plain = std::make_unique<TextItem>();
            TextStyle style = c.style;
            style.autoSize = false;
            style.fontSize = size;
            plain->SetRect(QRectF(QPointF(), c.rect));
            plain->SetText(c.text);
            plain->SetStyle(style);
            return plain;
        };
        const bool wrap = c.style.wrap && !c.style.vertical;
        int expected = int(c.style.minSize);
        for (int size = int(c.style.maxSize); size >= int(c.style.minSize); --size) {
            const QSizeF laid = at(size)->layoutSize();
            if (laid.height() <= c.rect.height() + 0.01 && (wrap || laid.width() <= c.rect.width() + 0.01)) {
                expected = size;
                break;
            }
        }
        EXPECT_EQ(item.usedFontSize(), expected);
        EXPECT_EQ(item.layoutSize(), at(expected)->layoutSize());
    }
}

// Texts changed in one go are measured on other threads; what they measure and what is drawn
// afterwards is what measuring and drawing them here gives.
TEST(TextMeasures, MeasuredOnOtherThreadsAsHere)
{
    const QStringList texts = {QStringLiteral("Person 17"),
                               QStringLiteral("山田 1 Yamada"),
                               QStringLiteral("nick 2"),
                               QString::fromUtf8("\xF0\x9F\x98\x80 smile"),
                               QStringLiteral("Mallory Longname-Smithson of Somewhere Far"),
                               QStringLiteral("two\nlines")};
    TextStyle fitted;
    fitted.alignment = Qt::AlignCenter;
    fitted.wrap = false;
    fitted.fitWidth = true;
    fitted.fitMinSize = 13;
    TextStyle plain;
    plain.fontSize = 30;
    plain.bold = true;
    const std::vector<TextStyle> styles = {fitted, plain, AutoSized(true, false, 4, 81),
                                           AutoSized(false, true, 10, 60)};
    auto make = [&](int i) {
        auto item = std::make_unique<TextItem>();
        item->SetRect(QRectF(0, 0, 180 + 20 * (i % 5), 90));
        item->SetText(texts[i % texts.size()] + QString::number(i));
        item->SetStyle(styles[size_t(i / texts.size()) % styles.size()]);
        return item;
    };
    const int count = int(TextItem::kMeasuredInParallelFrom) * 3;
    std::vector<std::unique_ptr<TextItem>> measured;
    for (int i = 0; i < count; ++i)
        measured.push_back(make(i));
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    TextItem::MeasureChanged(pool);
    auto drawn = [](TextItem &item) {
        QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.translate(100, 100);
        item.paint(&p, nullptr, nullptr);
        return image;
    };
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const auto here = make(i);
        TextItem &there = *measured[size_t(i)];
        EXPECT_EQ(there.boundingRect(), here->boundingRect());
        EXPECT_EQ(there.usedFontSize(), here->usedFontSize());
        EXPECT_EQ(there.layoutSize(), here->layoutSize());
        EXPECT_TRUE(drawn(there) == drawn(*here));
    }
}

namespace {

// The largest difference of any channel between two pictures of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

QImage painted(ShapeItem &item, QPointF at)
{
    QImage image(700, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkGray);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.translate(at);
    item.paint(&p, nullptr, nullptr);
    return image;
}

} // namespace

// Large shapes take shortcuts (a plain rectangle on whole pixels is filled, a shadow is kept as a
// pixmap): they must paint what the shape's own drawing paints, which Qt's whole-item cache uses.
TEST(ShapeShortcuts, PaintWhatTheDirectDrawingPaints)
{
    struct Case
    {
        const char *what;
        ShapeType shape;
        qreal radius;
        bool shadow;
        QPointF at;
        int tolerance; // a shadow's stacked layers blended into their pixmap first round a level or two apart
    };
    const Case cases[] = {
        {"plain rectangle on whole pixels", ShapeType::Rectangle, 0, false, {50, 40}, 0},
        {"plain rectangle between pixels", ShapeType::Rectangle, 0, false, {50.4, 40.7}, 0},
        {"rounded rectangle", ShapeType::Rectangle, 30, false, {50, 40}, 0},
        {"rectangle with a shadow", ShapeType::Rectangle, 0, true, {50, 40}, 2},
        {"ellipse with a shadow between pixels", ShapeType::Ellipse, 0, true, {50.5, 40.25}, 2},
    };
    for (const Case &c : cases) {
        ShapeItem shortcut, direct;
        for (ShapeItem *item : {&shortcut, &direct}) {
            item->SetRect(QRectF(100, 100, 420, 330));
            item->SetShape(c.shape, CornerRadii::all(c.radius));
            item->SetFill(Color(0.9f, 0.3f, 0.2f, 1.0f), nullptr);
            item->SetOutline(Color::black(), 0);
            if (c.shadow)
                item->SetShadow(Color(0.1f, 0.2f, 0.3f, 0.4f), {0, -6}, 12);
        }
        direct.SetCachedWhole(true); // painted straight, as Qt's item cache has it drawn
        EXPECT_LE(largestDifference(painted(shortcut, c.at), painted(direct, c.at)), c.tolerance) << c.what;
    }
}

// A kept drawing is copied at whole pixels without smoothing; Qt rounds the position of a smoothed
// copy the same way, so the pixels are the same.
TEST(DeviceBlit, CopiesWhatASmoothedCopyPaints)
{
    QPixmap drawing(37, 23);
    drawing.fill(Qt::transparent);
    {
        QPainter p(&drawing);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(200, 40, 90, 180));
        p.drawEllipse(QRectF(1.5, 2.5, 33, 18));
    }
    for (const QPointF at :
         {QPointF(10, 10), QPointF(10.3, 10.7), QPointF(10.5, 10.5), QPointF(10.49, 9.51)}) {
        QImage smoothed(64, 48, QImage::Format_ARGB32_Premultiplied), copied = smoothed;
        smoothed.fill(Qt::white);
        copied.fill(Qt::white);
        {
            QPainter p(&smoothed);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            p.drawPixmap(at, drawing);
        }
        {
            QPainter p(&copied);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            p.translate(3, 4); // reset for the copy
            DeviceBlit(&p).Draw(at, drawing);
        }
        EXPECT_EQ(smoothed, copied) << at.x() << "," << at.y();
    }
}

namespace {

// A dash tile as the editor draws dashed lines: the stroke in the middle fifth of the width, on for
// three fifths of the tile's length.
TexturePtr dashTile()
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRectF(0, 16, 24, 8), Qt::white);
    p.end();
    return Texture2D::FromImage(image);
}

// A line 10 units wide with a tile every 10 units, 120 device pixels long at the scale, painted as
// the window paints it; or, as reference, its rectangle filled with the tinted tile repeated along it.
QImage paintedLine(qreal scale, bool reference)
{
    const TexturePtr tile = dashTile();
    const qreal length = 120 / scale;
    PolylineItem line;
    PolylineStyle style;
    style.startWidth = style.endWidth = 10;
    style.startColor = style.endColor = Color(1, 0, 0);
    style.texture = tile;
    style.textureMode = PolylineStyle::TextureMode::Tile;
    style.tileLength = 10;
    line.SetStyle(style);
    line.SetPoints({{0, 0}, {length, 0}});
    QImage image(140, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.translate(10, 30);
    p.scale(scale, scale);
    if (!reference) {
        line.paint(&p, nullptr, nullptr);
        return image;
    }
    QBrush brush(QPixmap::fromImage(ScaledPixmapCache::Tinted(tile->image(), Color(1, 0, 0))));
    brush.setTransform(QTransform::fromScale(10.0 / 40, 10.0 / 40) * QTransform::fromTranslate(0, -5));
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPolygon(QPolygonF(QRectF(0, -5, length, 10)));
    return image;
}

// The alpha summed down each column along the line's middle.
std::vector<int> columnInk(const QImage &image)
{
    std::vector<int> ink;
    for (int x = 30; x < 110; ++x) {
        int sum = 0;
        for (int y = 0; y < image.height(); ++y)
            sum += qAlpha(image.pixel(x, y));
        ink.push_back(sum);
    }
    return ink;
}

} // namespace

// Shown with tiles and width under five device pixels a dashed line is one even line of the tile's
// mean colour, as much ink as the tiles hold (the tiles themselves, sampled that small, show the
// stroke in some places and nothing in others: nothing at all here from 3 to 4 pixels); from five
// pixels on (every zoom of 0.5 and more in the editor) it paints exactly the tiles repeated along
// it, as it always did.
TEST(PolylineLevelOfDetail, TinyTexturedLinesDrawTheirMeanColourLargerOnesTheirTiles)
{
    const struct
    {
        qreal devicePixels; // tile and width on screen
        bool plain;
    } cases[] = {{0.5, true}, {1, true},  {2, true},   {3, true},
                 {4.9, true}, {5, false}, {10, false}, {25, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.devicePixels);
        EXPECT_EQ(PolylineItem::DrawsPlain(c.devicePixels, c.devicePixels), c.plain);
        const QImage shown = paintedLine(c.devicePixels / 10, false);
        const std::vector<int> ink = columnInk(shown);
        const auto [least, most] = std::minmax_element(ink.begin(), ink.end());
        if (c.plain) {
            EXPECT_EQ(*least, *most) << "an even line, no dashes";
            // 3/5 of the length and 1/5 of the width are inked.
            EXPECT_NEAR(*most, 255 * 0.12 * c.devicePixels, 255 * 0.12 * c.devicePixels * 0.1 + 2);
            const QColor colour = shown.pixelColor(60, 30);
            EXPECT_GT(colour.red(), 200);
            EXPECT_EQ(colour.green(), 0);
        } else {
            EXPECT_GT(*most - *least, 40) << "dashes and gaps";
            EXPECT_EQ(largestDifference(shown, paintedLine(c.devicePixels / 10, true)), 0);
        }
    }
    // A tiny line whose pattern is stretched once along it (not tiled) keeps its picture.
    EXPECT_FALSE(PolylineItem::DrawsPlain(120, 1));
}
