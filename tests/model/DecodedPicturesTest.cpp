#include "model/DecodedPictures.h"
#include "model/JsonHelper.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace relmap;

namespace {

QString PictureText(int seed, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(
                x, y, qRgba((x * 37 + seed * 11) % 256, (y * 53 + seed) % 256, seed * 40 % 256, 128 + seed));
    return JsonHelper::PictureToBase64String(Texture2D::FromImage(image));
}

} // namespace

// Decoded ahead on worker threads, every picture is what reading its record one by one gives:
// the same pixels, the same refusals with the same messages.
TEST(DecodedPictures, GiveWhatDecodingEachRecordGives)
{
    const QString broken = QStringLiteral("iVBORw0KGgoAAAA=");
    std::vector<QString> texts;
    for (int i = 0; i < 5; ++i)
        texts.push_back(PictureText(i, QSize(3 + i, 2 + 2 * i)));
    MyDiagram diagram;
    diagram.Config.BackgroundBase64 = PictureText(9, QSize(16, 9));
    for (int i = 0; i < 40; ++i) {
        MyPerson p;
        p.ID = QString::number(i);
        p.PictureBase64 = i % 7 == 6 ? QString() : texts[size_t(i) % texts.size()];
        diagram.Persons.append(p);
    }
    diagram.Persons[23].PictureBase64 = broken;
    MyRelation relation;
    relation.PictureBase64 = PictureText(7, QSize(5, 5));
    diagram.Relations.append(relation);
    diagram.Groups.append(MyGroup{});

    const DecodedPictures pictures(diagram);
    // The background, the five photos, the relation's picture and the broken one.
    EXPECT_EQ(pictures.decodedCount(), 8);

    QStringList all{diagram.Config.BackgroundBase64, relation.PictureBase64, QString(), QStringLiteral("x")};
    for (const MyPerson &p : diagram.Persons)
        all.append(p.PictureBase64);
    for (const QString &text : all) {
        TexturePtr ahead, oneByOne;
        QString aheadError, oneByOneError;
        const bool aheadOk = pictures.Take(text, &ahead, &aheadError);
        ASSERT_EQ(aheadOk, JsonHelper::Base64StringToPicture(text, &oneByOne, &oneByOneError));
        EXPECT_EQ(aheadError, oneByOneError);
        ASSERT_EQ(ahead == nullptr, oneByOne == nullptr);
        if (ahead) {
            EXPECT_EQ(ahead->image(), oneByOne->image());
            EXPECT_EQ(JsonHelper::PictureToBase64String(ahead), text);
        }
    }

    // Persons with the same text share one picture; the broken one stays an error.
    TexturePtr first, again;
    ASSERT_TRUE(pictures.Take(texts[1], &first, nullptr));
    ASSERT_TRUE(pictures.Take(diagram.Persons[11].PictureBase64, &again, nullptr));
    EXPECT_EQ(first, again);
    Person person;
    QString error;
    EXPECT_FALSE(JsonHelper::ToPerson(diagram.Persons[23], person, &error, &pictures));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(person.Picture, nullptr);
}
