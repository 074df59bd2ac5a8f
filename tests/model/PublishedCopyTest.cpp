#include "model/DiagramDocument.h"
#include "model/PublishedCopy.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>

using namespace relmap;

namespace {

// A face's worth of detail: a light square with two dark eyes and a mouth, on a dark ground.
QImage face(int side, QColor eyes)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(40, 30, 20));
    QPainter p(&image);
    p.fillRect(side / 8, side / 8, side * 3 / 4, side * 3 / 4, QColor(230, 200, 170));
    p.fillRect(side / 4, side / 3, side / 10, side / 10, eyes);
    p.fillRect(side * 3 / 5, side / 3, side / 10, side / 10, eyes);
    p.fillRect(side / 3, side * 2 / 3, side / 3, side / 20, QColor(120, 20, 20));
    return image;
}

int largestStep(const QImage &image)
{
    int step = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x)
            step = std::max(step, std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x - 1, y))));
    return step;
}

Person sample()
{
    Person p;
    p.init(1);
    p.Name = QStringLiteral("Ada King Lovelace");
    p.Nickname = QStringLiteral("Enchantress");
    p.Memo = QStringLiteral("lives at 12 Baker Street");
    p.Picture = Texture2D::FromImage(face(128, Qt::black));
    return p;
}

} // namespace

TEST(PublishedCopy, InitialsKeepTheFirstCharacterOfEachWord)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Ada King Lovelace", "A. K. L."},
        {"  ada   lovelace ", "A. L."},
        {"Émile", "É."},
        {"山田 太郎", "山 太"},
        {"山田\u3000太郎", "山 太"},
        {"やまだ", "や"},
        {"𠮷田 花子", "𠮷 花"}, // a first character outside the basic plane stays whole
        {"", ""},
    };
    for (const auto &[name, initials] : cases)
        EXPECT_EQ(PublishedCopy::Initials(QString::fromUtf8(name)), QString::fromUtf8(initials)) << name;
}

TEST(PublishedCopy, BlurredPhotosKeepTheirColoursButNoFeatures)
{
    const QImage a = face(240, Qt::black);
    // The same face with every cell of the grid mirrored: the features move, the cells' colours stay.
    QImage b = a;
    const int cell = a.width() / PublishedCopy::kBlurCells;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            b.setPixel(x, y, a.pixel(x - x % cell + cell - 1 - x % cell, y));
    const QImage blurredA = PublishedCopy::Blurred(a), blurredB = PublishedCopy::Blurred(b);
    ASSERT_EQ(blurredA.size(), a.size());
    // The eyes' and mouth's edges are gone: no sharp step is left anywhere.
    EXPECT_GT(largestStep(a), 100);
    EXPECT_LT(largestStep(blurredA), 20);
    // Nothing finer than a cell tells two pictures apart.
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            most = std::max(most, std::abs(qGray(blurredA.pixel(x, y)) - qGray(blurredB.pixel(x, y))));
    EXPECT_LT(most, 8);
    // The middle stays light and the corners dark: the picture still looks like a photo was there.
    EXPECT_GT(qGray(blurredA.pixel(120, 120)), qGray(blurredA.pixel(2, 2)) + 60);
    EXPECT_TRUE(PublishedCopy::Blurred(QImage()).isNull());
}

TEST(PublishedCopy, PersonsLoseWhatTheChoicesHide)
{
    const Person source = sample();
    struct Case
    {
        PublishOptions options;
        bool hidden;
        const char *name;
    };
    const Case cases[] = {
        {{false, false}, false, "Ada King Lovelace"},
        {{true, false}, true, "Ada King Lovelace"},
        {{false, true}, false, "A. K. L."},
        {{true, true}, true, "A. K. L."},
    };
    for (const Case &c : cases) {
        const Person out = PublishedCopy::Published(source, c.options);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(out.Name, QString::fromUtf8(c.name));
        EXPECT_EQ(out.Memo.isEmpty(), c.hidden);
        EXPECT_EQ(out.Nickname.isEmpty(), c.hidden);
        ASSERT_TRUE(out.Picture);
        EXPECT_EQ(out.Picture == source.Picture, !c.hidden);
        EXPECT_EQ(out.Picture->image().size(), source.Picture->image().size());
        // Everything else is the diagram as drawn.
        Person rest = out;
        rest.Name = source.Name;
        rest.Memo = source.Memo;
        rest.Nickname = source.Nickname;
        rest.Picture = source.Picture;
        EXPECT_EQ(rest, source);
    }
    // A person without a photo keeps the default picture.
    Person bare = source;
    bare.Picture = nullptr;
    EXPECT_FALSE(PublishedCopy::Published(bare, {true, true}).Picture);
}

TEST(PublishedCopy, TheDownloadedTextCarriesThePublishedPersonsAndEverythingElse)
{
    DiagramDocument document;
    document.config.Title = QStringLiteral("Family");
    document.config.Mode = DiagramMode::FamilyTree;
    const Person ada = sample();
    Person twin = ada; // a text may hold one id twice: both records are published
    twin.Memo = QStringLiteral("second");
    Relation relation;
    relation.init();
    relation.Name = QStringLiteral("married");
    ASSERT_TRUE(document.insert(ada, {10, 20}));
    document.append(twin, {30, 40});
    ASSERT_TRUE(document.insert(relation, {5, 5}));
    QString text, error;
    ASSERT_TRUE(document.ToText(&text, &error)) << error.toStdString();

    QString published;
    ASSERT_TRUE(PublishedCopy::PublishedText(text, {true, true}, &published, &error)) << error.toStdString();
    DiagramDocument read;
    ASSERT_TRUE(read.FromText(published, &error)) << error.toStdString();
    ASSERT_EQ(read.persons().size(), 2u);
    for (const auto &row : read.persons()) {
        EXPECT_EQ(row.record.Name, QStringLiteral("A. K. L."));
        EXPECT_TRUE(row.record.Memo.isEmpty());
        EXPECT_TRUE(row.record.Nickname.isEmpty());
        ASSERT_TRUE(row.record.Picture);
        EXPECT_LT(largestStep(row.record.Picture->image()), 20);
    }
    EXPECT_EQ(read.persons()[1].position, QPointF(30, 40));
    EXPECT_EQ(read.config.Title, document.config.Title);
    EXPECT_EQ(read.config.Mode, DiagramMode::FamilyTree);
    ASSERT_EQ(read.relations().size(), 1u);
    EXPECT_EQ(read.relations()[0].record.Name, QStringLiteral("married"));

    // Nothing hidden: the text is the diagram's own.
    QString whole;
    ASSERT_TRUE(PublishedCopy::PublishedText(text, {}, &whole, &error));
    EXPECT_EQ(whole, text);

    QString untouched = QStringLiteral("kept");
    EXPECT_FALSE(PublishedCopy::PublishedText(QStringLiteral("{not json"), {true, false}, &untouched, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(untouched, QStringLiteral("kept"));
}
