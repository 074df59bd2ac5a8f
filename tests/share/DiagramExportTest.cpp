#include "ShareFixture.h"

#include "share/DiagramExport.h"
#include "share/PdfTextLayer.h"
#include "share/PicturePlan.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <cmath>

namespace relmap {
namespace {

class DiagramExportTest : public ShareFixture
{
protected:
    // The phone's way: the canvas moved under the screen tile by tile, each screen captured and scaled,
    // the captures joined, the upper right part cut out.
    QImage ComposeByTiles()
    {
        Config &config = common()->config();
        const QSize screen = engine.screenSize();
        const QSizeF canvas = config.LocalCanvasSize(screen.height());
        const float times = PicturePlan::Times(float(canvas.height()));
        const auto grid = PicturePlan::TileGrid(screen, canvas, times);
        for (const QString &tag : {EditorTags::HeaderMenu, EditorTags::MainMenu})
            GameObject::FindWithTag(tag)->SetActive(false);
        QImage joined(grid.joined, QImage::Format_RGB32);
        joined.fill(Qt::black);
        QPainter painter(&joined);
        for (int y = 0; y < grid.yCount; ++y)
            for (int x = 0; x < grid.xCount; ++x) {
                const QPointF at(screen.width() * (x + 1) - canvas.width() * 0.5,
                                 screen.height() * (y + 1) - canvas.height() * 0.5);
                background()->UpdateBackgroundPosition(engine.camera().ScreenToWorldPoint(at));
                background()->UpdateBackground();
                Frames(2);
                QImage shot = engine.RenderToImage();
                if (times < 1)
                    shot = shot.scaled(grid.tile, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                painter.drawImage(QPoint((grid.xCount - 1 - x) * grid.tile.width(), y * grid.tile.height()),
                                  shot);
            }
        painter.end();
        background()->NeutralCanvas();
        Frames(3);
        const QSize cut = PicturePlan::CutSize(canvas, times);
        return joined.copy(joined.width() - cut.width(), 0, cut.width(), cut.height());
    }

    static int Mismatches(const QImage &a, const QImage &b)
    {
        if (a.size() != b.size())
            return -1;
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
        return count;
    }

    // The centre of the pixels of one colour, or none when it is not in the picture.
    static std::optional<QPointF> Centroid(const QImage &image, QColor colour)
    {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        double sx = 0, sy = 0;
        long n = 0;
        for (int y = 0; y < rgb.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                if (std::abs(qRed(line[x]) - colour.red()) + std::abs(qGreen(line[x]) - colour.green()) +
                        std::abs(qBlue(line[x]) - colour.blue()) <
                    12) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        }
        if (n < 20)
            return std::nullopt;
        return QPointF(sx / n, sy / n);
    }
};

const std::vector<TestPerson> kSpread = {
    {"a", "Alice", -900, 1300, QColor(230, 60, 60), true},
    {"b", "Bob", 700, 1100, QColor(60, 200, 90)},
    {"c", "Carol", -200, -400, QColor(70, 90, 230), true},
    {"d", "Dave", 1050, -1350, QColor(240, 200, 40)},
    {"e", "Eve", 100, 300},
};

// At a scale of 1 the picture drawn straight from the scene is the tile composition, pixel for pixel,
// whole or trimmed, with every pixel opaque even over a transparent background.
TEST_F(DiagramExportTest, DirectRenderEqualsTheTileComposition)
{
    for (const bool marginPrint : {true, false}) {
        SCOPED_TRACE(marginPrint ? "margin print" : "trimmed");
        OpenDrawn(DiagramText({60, 75}, kSpread, marginPrint, 0.4f));
        const auto layout = DiagramExport::Plan();
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->cut, QSize(2400, 3000));
        const QImage direct = DiagramExport::Render(*layout, 700);
        ASSERT_FALSE(direct.isNull());
        EXPECT_FALSE(direct.hasAlphaChannel());
        QImage tiles = ComposeByTiles();
        if (!marginPrint) {
            EXPECT_LT(layout->size.width(), 2400);
            tiles = tiles.copy(layout->region);
        } else {
            EXPECT_EQ(layout->size, QSize(2400, 3000));
        }
        EXPECT_EQ(Mismatches(direct, tiles), 0);
    }
}

// Below a scale of 1 the nodes land where the scale puts them; the tile composition drifts by its
// rounded tile sizes, by less than a pixel a seam.
TEST_F(DiagramExportTest, ScaledPictureKeepsNodesInPlace)
{
    OpenDrawn(DiagramText({60, 150}, kSpread, true));
    const auto layout = DiagramExport::Plan();
    ASSERT_TRUE(layout);
    EXPECT_FLOAT_EQ(layout->times, 0.672f);
    EXPECT_EQ(layout->size, QSize(1613, 4032));
    const QImage direct = DiagramExport::Render(*layout);
    const QImage tiles = ComposeByTiles();
    ASSERT_EQ(direct.size(), tiles.size());

    const QSize screen = engine.screenSize();
    const auto grid = PicturePlan::TileGrid(screen, {2400, 6000}, layout->times);
    const QPointF drift(grid.tile.width() - layout->times * screen.width(),
                        grid.tile.height() - layout->times * screen.height());
    for (const TestPerson &p : kSpread) {
        if (p.fill == Qt::white || p.picture)
            continue;
        SCOPED_TRACE(p.name.toStdString());
        const QRectF rect = *common()->GetPersonMainRect(common()->GetPersonObjectByID(p.id));
        // Screen pixels at the neutral place to picture pixels: the canvas's upper right corner is the
        // picture's, 1200 and 3000 pixels from the screen's centre.
        const QPointF expected((rect.center().x() - 540 - 1200) * layout->times + layout->size.width(),
                               (rect.center().y() - 960 + 3000) * layout->times);
        const auto inDirect = Centroid(direct, p.fill);
        const auto inTiles = Centroid(tiles, p.fill);
        ASSERT_TRUE(inDirect && inTiles);
        EXPECT_NEAR(inDirect->x(), expected.x(), 1.0);
        EXPECT_NEAR(inDirect->y(), expected.y(), 1.0);
        const int column = int((layout->size.width() - expected.x()) / grid.tile.width());
        const int row = int(expected.y() / grid.tile.height());
        EXPECT_NEAR(inTiles->x(), inDirect->x(), 1.0 + column * drift.x());
        EXPECT_NEAR(inTiles->y(), inDirect->y(), 1.0 + row * drift.y());
    }
}

TEST_F(DiagramExportTest, CanvasesTooWideForOnePictureArePicturedSmaller)
{
    // 20,000 pixels wide at a scale of 1, with a person at each end.
    OpenDrawn(DiagramText({500, 50}, {{"a", "Alice", -9500, 0, QColor(230, 60, 60)}, {"b", "Bob", 9500, 0, QColor(60, 200, 90)}}));
    QString error;
    const auto layout = DiagramExport::Plan(&error);
    ASSERT_TRUE(layout) << error.toStdString();
    EXPECT_LE(layout->cut.width(), PicturePlan::kMaxWidth);
    EXPECT_GT(layout->cut.width(), PicturePlan::kMaxWidth - 20) << "no smaller than the limit asks";
    EXPECT_TRUE(DiagramExport::WriteFile(dir.filePath("wide.png"), &error)) << error.toStdString();
    const QImage wide(dir.filePath("wide.png"));
    ASSERT_FALSE(wide.isNull());
    EXPECT_LE(wide.width(), PicturePlan::kMaxWidth);
    // Both ends are in it.
    auto has = [&](QColor c) {
        for (int x = 0; x < wide.width(); x += 2)
            for (int y = 0; y < wide.height(); y += 2)
                if (QColor q = wide.pixelColor(x, y); std::abs(q.red() - c.red()) + std::abs(q.green() - c.green()) < 30)
                    return true;
        return false;
    };
    EXPECT_TRUE(has(QColor(230, 60, 60)));
    EXPECT_TRUE(has(QColor(60, 200, 90)));
}

// The vector files hold the same region: the SVG read by Qt's own renderer shows the nodes where the
// PNG has them, and the PDF's text layer holds the names, Japanese ones too.
TEST_F(DiagramExportTest, VectorFilesMatchThePicture)
{
    std::vector<TestPerson> persons = kSpread;
    persons.push_back({"j", QStringLiteral("山田太郎"), -600, -900, QColor(200, 120, 220)});
    OpenDrawn(DiagramText({60, 75}, persons));
    const auto layout = DiagramExport::Plan();
    ASSERT_TRUE(layout);
    const QImage png = DiagramExport::Render(*layout);
    QString error;
    const QString svgFile = dir.filePath("d.svg"), pdfFile = dir.filePath("d.pdf");
    ASSERT_TRUE(DiagramExport::WriteVector(*layout, svgFile, DiagramExport::Format::Svg, &error))
        << error.toStdString();
    ASSERT_TRUE(DiagramExport::WriteVector(*layout, pdfFile, DiagramExport::Format::Pdf, &error))
        << error.toStdString();

    QSvgRenderer svg(svgFile);
    ASSERT_TRUE(svg.isValid());
    QImage drawn(png.size(), QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(png.size())));
    painter.end();
    for (const TestPerson &p : persons) {
        if (p.fill == Qt::white || p.picture)
            continue;
        SCOPED_TRACE(p.name.toStdString());
        const auto inPng = Centroid(png, p.fill), inSvg = Centroid(drawn, p.fill);
        ASSERT_TRUE(inPng && inSvg);
        EXPECT_NEAR(inSvg->x(), inPng->x(), 1.5);
        EXPECT_NEAR(inSvg->y(), inPng->y(), 1.5);
    }

    // Pictures in shapes come through too (SVG takes no picture fills, so they are drawn as pictures).
    for (const TestPerson &p : persons) {
        if (!p.picture)
            continue;
        SCOPED_TRACE(p.name.toStdString());
        const QRectF shown = *common()->GetPersonMainRect(common()->GetPersonObjectByID(p.id));
        const QPoint centre = QPointF((shown.center().x() - 540 + 1200) - layout->region.left(),
                                      (shown.center().y() - 960 + 1500) - layout->region.top())
                                  .toPoint();
        const QRect block(centre - QPoint(30, 30), QSize(60, 60));
        const QColor a =
            png.copy(block).scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
        const QColor b =
            drawn.copy(block).scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
        EXPECT_NEAR(a.red(), b.red(), 24);
        EXPECT_NEAR(a.green(), b.green(), 24);
        EXPECT_NEAR(a.blue(), b.blue(), 24);
    }

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils, script/packages.txt) is not installed";
    QProcess process;
    process.start(pdftotext, {"-enc", "UTF-8", pdfFile, "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    // The characters as typed: 山 and 田, not the Kangxi radicals ⼭ and ⽥ that share their glyphs.
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const TestPerson &p : persons)
        EXPECT_TRUE(text.contains(p.name)) << p.name.toStdString() << " in " << text.toStdString();
}

// The list thumbnail shows the nodes: two far from the screen's middle both land in it, in the same
// order as on the canvas, centred in the square.
TEST_F(DiagramExportTest, TheThumbnailShowsTheNodesNotTheMiddleOfTheScreen)
{
    const std::vector<TestPerson> corners = {
        {"a", "Alice", -1000, 1300, QColor(230, 60, 60)},
        {"d", "Dave", 1050, -1350, QColor(240, 200, 40)},
    };
    OpenDrawn(DiagramText({60, 75}, corners));
    const QImage thumbnail = DiagramExport::Thumbnail(QSize(256, 256));
    ASSERT_EQ(thumbnail.size(), QSize(256, 256));
    const auto alice = Centroid(thumbnail, corners[0].fill), dave = Centroid(thumbnail, corners[1].fill);
    ASSERT_TRUE(alice && dave);
    EXPECT_LT(alice->x(), dave->x());
    EXPECT_LT(alice->y(), dave->y()) << "y down in the picture";
    EXPECT_NEAR((alice->x() + dave->x()) / 2, 128, 24);
    EXPECT_NEAR((alice->y() + dave->y()) / 2, 128, 24);

    // No nodes: the picture placeholder, not a blank square that vanishes on the white row.
    OpenDrawn(DiagramText({60, 75}, {}));
    const QImage empty = DiagramExport::Thumbnail(QSize(256, 256));
    ASSERT_EQ(empty.size(), QSize(256, 256));
    EXPECT_NE(empty.pixel(128, 20), empty.pixel(128, 200)) << "the placeholder's landscape";
    EXPECT_NE(empty.pixel(10, 10) & 0xffffff, 0xffffffu);
}

// The text layer's map: each destination that names a radical becomes its ideograph, in place; the
// codes (glyph numbers, which may look like radicals), other characters and unknown forms stay.
TEST(PdfTextLayer, RadicalsBecomeTheIdeographsTheyStandFor)
{
    const QByteArray head = "%PDF-1.4\n5 0 obj\n<< /Type /Font /ToUnicode 7 0 R >>\nendobj\n7 0 obj\n<< /Length 0 >>\nstream\n"
                            "begincmap\n";
    const QByteArray tail = "endcmap\nendstream\nendobj\n";
    struct Case
    {
        const char *label;
        QByteArray map, mended;
    };
    const std::vector<Case> cases = {
        {"range array", "1 beginbfrange\n<0001> <0004> [<2F2D> <2F65> <0009> <82B1> ]\nendbfrange\n",
         "1 beginbfrange\n<0001> <0004> [<5C71> <7530> <0009> <82B1> ]\nendbfrange\n"},
        {"chars, a code that looks like a radical", "2 beginbfchar\n<2F2D> <2F26>\n<0003> <2F08>\nendbfchar\n",
         "2 beginbfchar\n<2F2D> <5B50>\n<0003> <4EBA>\nendbfchar\n"},
        {"one-code range", "1 beginbfrange\n<0005> <0005> <2F2D>\nendbfrange\n",
         "1 beginbfrange\n<0005> <0005> <5C71>\nendbfrange\n"},
        {"a counting range is left", "1 beginbfrange\n<0005> <0006> <2F2D>\nendbfrange\n",
         "1 beginbfrange\n<0005> <0006> <2F2D>\nendbfrange\n"},
        {"a radical with no ideograph", "1 beginbfchar\n<0001> <2E80>\nendbfchar\n",
         "1 beginbfchar\n<0001> <2E80>\nendbfchar\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray mended = MendPdfTextLayer(head + c.map + tail);
        EXPECT_EQ(mended, head + c.mended + tail);
    }
    // A stream that is not a plain map, and text outside any map, are not touched.
    const QByteArray compressed = "5 0 obj\n<< /ToUnicode 7 0 R >>\nendobj\n7 0 obj\n<< /Filter /FlateDecode >>\n"
                                  "stream\nx\x9c<2F2D>\nendstream\nendobj\n(<2F2D>)";
    EXPECT_EQ(MendPdfTextLayer(compressed), compressed);
}

// Dashed and dotted lines, group fills and arrow heads come through the SVG too: nearly every coloured
// pixel of the picture has its like at the same place in the SVG as Qt's renderer draws it.
TEST_F(DiagramExportTest, SvgKeepsEveryColouredPart)
{
    QFile sample(RELMAP_TEST_DATA "/../../lines/data/correlation.json");
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    OpenDrawn(QString::fromUtf8(sample.readAll()));
    const auto layout = DiagramExport::Plan();
    ASSERT_TRUE(layout);
    const QImage png = DiagramExport::Render(*layout);
    QString error;
    const QString svgFile = dir.filePath("c.svg");
    ASSERT_TRUE(DiagramExport::WriteVector(*layout, svgFile, DiagramExport::Format::Svg, &error));
    QSvgRenderer svg(svgFile);
    QImage drawn(png.size(), QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(png.size())));
    painter.end();

    auto close = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) <
               90;
    };
    long coloured = 0, matched = 0;
    for (int y = 1; y + 1 < png.height(); ++y)
        for (int x = 1; x + 1 < png.width(); ++x) {
            const QRgb p = png.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) < 90)
                continue;
            ++coloured;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = close(p, drawn.pixel(x + dx, y + dy));
            matched += found;
        }
    ASSERT_GT(coloured, 1000);
    EXPECT_GT(double(matched) / coloured, 0.99) << matched << " of " << coloured;
}

} // namespace
} // namespace relmap
