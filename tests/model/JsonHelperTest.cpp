/*
 * Checks the step between the stored records (MyPerson, MyConfig and so on) and the objects the
 * program works with, in both directions. Texts are first read by DiagramText, then JsonHelper
 * applies the defaults for zero values and decodes pictures, and going back it fills records that
 * DiagramText writes. Errors come back as a false result with a message.
 */
#include "model/JsonHelper.h"
#include "model/DiagramText.h"
#include "model/ModelColors.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

// A refused text is reported here with its message, but the test goes on with whatever the diagram
// then holds.
MyDiagram MustRead(const QString &text)
{
    MyDiagram diagram;
    QString error;
    EXPECT_TRUE(DiagramText::Read(text, &diagram, &error)) << error.toStdString();
    return diagram;
}

// The first pixel is blue with zero alpha among opaque red ones, so a round trip that drops the
// colour of fully transparent pixels shows up when GetPixels() is compared.
TexturePtr SmallPicture()
{
    std::vector<Color> pixels(6, Color(1.0f, 0.0f, 0.0f, 1.0f));
    pixels[0] = Color(0.0f, 0.0f, 1.0f, 0.0f);
    return Texture2D::FromPixels(3, 2, pixels);
}

} // namespace

TEST(JsonHelper, BlankTextGivesTheDefaultSettings)
{
    Config config;
    // Values other than the defaults go in first, so the checks below prove that ApplyConfig
    // overwrites the settings and does not merely leave them alone.
    config.Title = QStringLiteral("old");
    config.DisplayScale = 3.0f;
    QString error;
    ASSERT_TRUE(JsonHelper::ApplyConfig(MustRead(JsonHelper::GenerateNewJson()).Config, config, &error));
    const Config defaults;
    EXPECT_EQ(config.Title, defaults.Title);
    EXPECT_EQ(config.BackColor, defaults.BackColor);
    EXPECT_EQ(config.IsRepeat, defaults.IsRepeat);
    EXPECT_EQ(config.DisplayScale, 1.0f);
    EXPECT_EQ(config.CanvasSizeWidth, 64.0f);
    EXPECT_EQ(config.ImageResolution, 4);
    EXPECT_EQ(config.DefaultTemplate, 1);
    EXPECT_EQ(config.TreeLineWidth, 2);
    EXPECT_EQ(config.TreeLineColor, ModelColors::TreeLine);
    EXPECT_EQ(config.Background, nullptr);
}

TEST(JsonHelper, ZeroResolutionAndTemplateReadAsTheirDefaults)
{
    struct Case
    {
        const char *config;
        int resolution;
        int defaultTemplate;
        float displayScale;
    };
    // Zero stands for "not given" in the resolution and the template, which become 4 and 1.
    // DisplayScale has no such rule: when absent it stays 0, so code that divides by it can't
    // count on this step to make it non-zero.
    const Case cases[] = {
        {"{}", 4, 1, 0.0f},
        {"{\"ImageResolution\":0,\"DefaultTemplate\":0}", 4, 1, 0.0f},
        {"{\"ImageResolution\":2,\"DefaultTemplate\":3,\"DisplayScale\":2.5}", 2, 3, 2.5f},
        // No range checks: odd values are taken as they are.
        {"{\"ImageResolution\":-7,\"DefaultTemplate\":9}", -7, 9, 0.0f},
    };
    for (const Case &c : cases) {
        Config config;
        QString error;
        const QString text = QStringLiteral("{\"Config\":%1}").arg(QLatin1String(c.config));
        ASSERT_TRUE(JsonHelper::ApplyConfig(MustRead(text).Config, config, &error)) << c.config;
        EXPECT_EQ(config.ImageResolution, c.resolution) << c.config;
        EXPECT_EQ(config.DefaultTemplate, c.defaultTemplate) << c.config;
        EXPECT_EQ(config.DisplayScale, c.displayScale) << c.config;
    }
}

TEST(JsonHelper, FrameColourWithoutAlphaReadsAsTheDefaultFrame)
{
    struct Case
    {
        const char *frame;
        Color expected;
    };
    // The rule looks at alpha alone: 0 or less gives the default frame even though red is set,
    // while 0.5 keeps the colour as written. The first case, with no colour at all, reads as clear
    // and so falls under the same rule.
    const Case cases[] = {
        {"", ModelColors::Frame},
        {",\"FrameColor\":{\"r\":1,\"g\":0,\"b\":0,\"a\":0}", ModelColors::Frame},
        {",\"FrameColor\":{\"r\":1,\"g\":0,\"b\":0,\"a\":-1}", ModelColors::Frame},
        {",\"FrameColor\":{\"r\":1,\"g\":0,\"b\":0,\"a\":0.5}", Color(1.0f, 0.0f, 0.0f, 0.5f)},
    };
    for (const Case &c : cases) {
        const QString node = QStringLiteral("{\"ID\":\"n\"%1}").arg(QLatin1String(c.frame));
        // One arg() call replaces each %1, so the same node text is read as a person, a relation
        // and a group, and the three conversions are held to the same rule.
        const MyDiagram d =
            MustRead(QStringLiteral("{\"Persons\":[%1],\"Relations\":[%1],\"Groups\":[%1]}").arg(node));
        Person person;
        Relation relation;
        Group group;
        QString error;
        ASSERT_TRUE(JsonHelper::ToPerson(d.Persons[0], person, &error));
        ASSERT_TRUE(JsonHelper::ToRelation(d.Relations[0], relation, &error));
        ASSERT_TRUE(JsonHelper::ToGroup(d.Groups[0], group, &error));
        EXPECT_EQ(person.FrameColor, c.expected) << c.frame;
        EXPECT_EQ(relation.FrameColor, c.expected) << c.frame;
        EXPECT_EQ(group.FrameColor, c.expected) << c.frame;
    }
}

TEST(JsonHelper, PositionIsStoredAtZoomOneWithoutTheOffset)
{
    // The offset is taken off first and the zoom divided out after: (300 - 100) / 2 = 100 and (200
    // - 50) / 2 = 75. In the other order x would come out as 50.
    const QPointF position = JsonHelper::TextPosition({300, 200}, {100, 50}, 2.0f);
    EXPECT_EQ(position, QPointF(100, 75));

    Config config;
    config.DisplayScale = 2.0f;
    MyDiagram diagram;
    diagram.Config = JsonHelper::ToMyConfig(config);
    Person person;
    person.init(1);
    diagram.Persons.append(JsonHelper::ToMyPerson(person, position));
    const QString text = DiagramText::Write(diagram);
    EXPECT_TRUE(text.contains(QStringLiteral("\"x\":100.0,\"y\":75.0}"))) << text.toStdString();
    // Positions are stored for zoom 1, so the scale must be stored as 1 too, although the config
    // held 2. Storing 2 beside such positions would apply the zoom twice on the next load.
    EXPECT_TRUE(text.contains(QStringLiteral("\"DisplayScale\":1.0,"))) << text.toStdString();
}

TEST(JsonHelper, NodeRecordsSurviveTheTextWithListsInOrder)
{
    Relation relation;
    relation.init();
    // The identifiers are deliberately out of alphabetical order, here and in the group, so a
    // conversion that sorts its lists fails the comparison.
    relation.Persons = {{"b", ArrowType::EndArrow}, {"a", ArrowType::Nothing}, {"c", ArrowType::BothArrow}};
    Group group;
    group.init();
    group.personIDs = {"z", "a", "m"};
    MyDiagram diagram;
    diagram.Relations.append(JsonHelper::ToMyRelation(relation, {1, 2}));
    diagram.Groups.append(JsonHelper::ToMyGroup(group, {3, 4}));

    const MyDiagram back = MustRead(DiagramText::Write(diagram));
    Relation relationBack;
    Group groupBack;
    QString error;
    ASSERT_TRUE(JsonHelper::ToRelation(back.Relations[0], relationBack, &error));
    ASSERT_TRUE(JsonHelper::ToGroup(back.Groups[0], groupBack, &error));
    EXPECT_EQ(relationBack.Persons, relation.Persons);
    EXPECT_EQ(relationBack.LineColor, relation.LineColor);
    // The line type was never set in this test; it is the one init() gives a new relation.
    EXPECT_EQ(relationBack.LineType, LineType::DashLine2);
    EXPECT_EQ(groupBack.personIDs, group.personIDs);
    EXPECT_EQ(groupBack.GroupBackColor, group.GroupBackColor);
    EXPECT_EQ(back.Groups[0].x, 3.0f);
}

TEST(JsonHelper, PicturesTravelAsPngBase64)
{
    // Starting with a picture in hand shows that an empty text succeeds and clears the output,
    // rather than leaving the old picture there.
    TexturePtr none = SmallPicture();
    QString error;
    ASSERT_TRUE(JsonHelper::Base64StringToPicture(QString(), &none, &error));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(JsonHelper::PictureToBase64String(nullptr), QString());

    const TexturePtr picture = SmallPicture();
    const QString text = JsonHelper::PictureToBase64String(picture);
    EXPECT_TRUE(text.startsWith(QStringLiteral("iVBORw0KGgo"))) << "PNG signature in Base64";
    TexturePtr back;
    ASSERT_TRUE(JsonHelper::Base64StringToPicture(text, &back, &error)) << error.toStdString();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->GetPixels(), picture->GetPixels());
    // A picture read from text writes back the very same text without encoding again.
    EXPECT_TRUE(back->HasCachedEncoding());
    // Matching text matters because encoding the pixels afresh could give other PNG bytes for the
    // same image, and a diagram would then change by being opened and saved.
    EXPECT_EQ(JsonHelper::PictureToBase64String(back), text);
}

TEST(JsonHelper, UnreadablePicturesAreErrors)
{
    const char *texts[] = {"not base64!", "aGVsbG8gd29ybGQ=", "iVBORw0KGgoAAAA="};
    for (const char *text : texts) {
        MyPerson record;
        // None of these texts is empty, so none may pass as "no picture", which is a success. Each
        // must fail, give a message and leave the person without a picture.
        record.PictureBase64 = QString::fromLatin1(text);
        Person person;
        QString error;
        EXPECT_FALSE(JsonHelper::ToPerson(record, person, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
        EXPECT_EQ(person.Picture, nullptr) << text;
    }
}
