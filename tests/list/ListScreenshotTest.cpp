/*
 * Draws the list screen with ten sample diagrams at two screen sizes, saves each picture, and
 * measures whether cards, names and header buttons fit. The samples get generated thumbnails and
 * go through the store, so the screen loads them as it would load a user's own. Each size is
 * paired with a language, which the fixture installs before the scene is built.
 */
#include "ListFixture.h"

#include "platform/Localization.h"

#include <QDir>
#include <QPainter>

using namespace relmap;
using namespace relmap::test;

namespace {

// A thumbnail that looks like a small diagram: a soft backdrop with linked circles.
TexturePtr thumbnail(int seed)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    // The hue turns by 47 degrees per seed, so neighbouring rows differ: seed 1 gives 47, seed 9
    // gives 423 % 360 = 63.
    const QColor base = QColor::fromHsv((seed * 47) % 360, 60, 245);
    image.fill(base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the last circle moves with the seed. The product is taken before the remainder, so x
    // stays within 60 to 99: seed 5 gives 60 + 45 % 40 = 65.
    const QPointF nodes[] = {{70, 80}, {186, 96}, {128, 190}, {qreal(60 + seed * 9 % 40), 200}};
    p.setPen(QPen(base.darker(150), 6));
    // Lines first, so that the circles cover their ends.
    for (int i = 0; i < 3; ++i)
        p.drawLine(nodes[i], nodes[i + 1]);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor::fromHsv((seed * 47 + i * 70) % 360, 140, 220));
        p.drawEllipse(nodes[i], 30, 30);
    }
    // The painter must let go of the image before the texture is made from it.
    p.end();
    return Texture2D::FromImage(image);
}

DiagramList tenDiagrams()
{
    struct Row
    {
        const char *name, *detail, *link;
        Category category;
    };
    // Long and short names, with and without detail and link, so that rows of different make-up
    // appear in one picture.
    const Row rows[] = {
        {"鈴木家の家系図", "祖父母から孫まで三世代", "", Category::Private},
        {"Office team map", "Who works with whom", "https://example.com/team", Category::General},
        {"ドラマ「春の嵐」人物相関図", "", "https://example.com/drama", Category::MovieTV},
        {"The Long Winter — characters", "Book one and two", "", Category::Novel},
        {"魔法少女アニメ 相関図", "第1期・第2期の登場人物", "", Category::ComicAnimation},
        {"Neighbourhood association", "", "", Category::Other},
        {"高校の同級生", "", "", Category::Private},
        {"Star Voyage crew", "Season 3 cast and their relations", "https://example.com/voyage",
         Category::MovieTV},
        {"源氏物語 人物関係", "光源氏をめぐる人々", "", Category::Novel},
        {"Family tree of the Carters", "", "", Category::General},
    };
    DiagramList list;
    int seed = 0;
    for (const Row &r : rows) {
        // The literals hold UTF-8 bytes, and fromUtf8 keeps the Japanese names whole.
        DiagramPtr d = MakeEntry(QString::fromUtf8(r.name), r.category, QString::fromUtf8(r.detail),
                                 QString::fromUtf8(r.link));
        d->Image = thumbnail(seed++);
        list.push_back(d);
    }
    return list;
}

struct Screen
{
    QSize size;
    SystemLanguage language;
};

class ListScreenshotTest : public ListFixture, public ::testing::WithParamInterface<Screen>
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // Changes the texts of the screen only; the names of the diagrams are the same in both
        // runs.
        ASSERT_TRUE(Localization::Install(GetParam().language));
    }
    void TearDown() override
    {
        Localization::Uninstall();
        ListFixture::TearDown();
    }
};

// Renders the list of ten diagrams (all six categories, Japanese and English names) to
// list-WxH.png in the test's working folder, for a look, and checks the layout fits the screen.
TEST_P(ListScreenshotTest, TenDiagramsFitTheScreen)
{
    const QSize screen = GetParam().size;
    // Set before the scene is opened, so the list is laid out for this size from the start.
    engine.SetScreenSize(screen);
    storeEntries(tenDiagrams());
    openList();
    runStart();
    steps(2);

    const QImage shot = engine.RenderToImage();
    ASSERT_EQ(shot.size(), screen);
    const QString file =
        QDir::current().filePath(QString("list-%1x%2.png").arg(screen.width()).arg(screen.height()));
    EXPECT_TRUE(shot.save(file));

    // Sizes are designed for a width of 1080. At 720 the scale is 2/3, so the 96 units asked for
    // below become 64 pixels, less half a pixel for rounding.
    const qreal scale = screen.width() / 1080.0;
    const RowRange range = view()->liveRange();
    ASSERT_GE(range.size(), 7);
    // The range excludes its last index. Rows outside it are not looked up, as only live rows are
    // sure to have objects.
    for (int i = range.first; i < range.last; ++i) {
        const QRectF card = *row(i)->Find("Button")->screenRect();
        EXPECT_GE(card.left(), 0);
        EXPECT_LE(card.right(), screen.width());
        // Taps land comfortably: every card and header button is at least 96 reference units tall.
        EXPECT_GE(card.height(), 96 * scale - 0.5);
        const QRectF name = *row(i)->Find("Button/Name")->screenRect();
        // Checks the box of the name, not its glyphs.
        EXPECT_TRUE(card.contains(name)) << i;
    }
    for (const char *button :
         {"Canvas/Header/NewButton", "Canvas/Header/ImportButton", "Canvas/Header/EditButton",
          "Canvas/Header/GalleryButton"}) {
        const QRectF r = *find(button)->screenRect();
        EXPECT_GE(r.height(), 96 * scale - 0.5) << button;
        EXPECT_GE(r.left(), 0) << button;
        EXPECT_LE(r.right(), screen.width()) << button;
    }
}

// The size alone makes the file name, so two entries of equal size would overwrite each other's
// picture.
INSTANTIATE_TEST_SUITE_P(Screens, ListScreenshotTest,
                         ::testing::Values(Screen{{1080, 1920}, SystemLanguage::English},
                                           Screen{{720, 1280}, SystemLanguage::Japanese}));

} // namespace
