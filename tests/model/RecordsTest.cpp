/*
 * Exercises the model records without a document around them: the values they start with, the
 * sizes Config works out, and what a copied Diagram shares with its source. The last test follows
 * a StoredText, whose reader runs only when the text is needed, through copying, failure and
 * reassignment. Tests that change the language put it back afterwards, so later tests don't depend
 * on the order they run in.
 */
#include "model/Config.h"
#include "model/Diagram.h"
#include "model/Group.h"
#include "model/Identifier.h"
#include "model/JsonHelper.h"
#include "model/ModelColors.h"
#include "model/Person.h"
#include "model/Relation.h"
#include "platform/Localization.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <utility>
#include <vector>

using namespace relmap;

TEST(Records, IdentifiersAreVersion4UuidsIn32LowercaseHexDigits)
{
    // 12 digits, the version digit 4, 3 digits, a variant digit from 8 to b, and 15 more digits:
    // 12 + 1 + 3 + 1 + 15 = 32, with no hyphens.
    const QRegularExpression form(QStringLiteral("^[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = NewIdentifier();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // The set drops duplicates, so a single repeated identifier would leave fewer than 200.
    EXPECT_EQ(seen.size(), 200);
}

TEST(Records, NewPersonTakesTheLookOfTheDiagramsTemplate)
{
    struct Case
    {
        int defaultTemplate;
        Color back;
        ImageType shape;
    };
    // Templates 1 to 3 each have their own look. The numbers just outside, 0 and 4, get white with
    // a circle, a pair that none of the three uses.
    const Case cases[] = {
        {1, Color::white(), ImageType::Rectangle}, {2, Color::clear(), ImageType::Circle},
        {3, Color::clear(), ImageType::Rectangle}, {0, Color::white(), ImageType::Circle},
        {4, Color::white(), ImageType::Circle},
    };
    for (const Case &c : cases) {
        Person person;
        person.init(c.defaultTemplate);
        EXPECT_EQ(person.BackColor, c.back) << c.defaultTemplate;
        EXPECT_EQ(person.ImageType, c.shape) << c.defaultTemplate;
        // From here on the values are the same for every template, including the numbers out of
        // range.
        EXPECT_EQ(person.ID.size(), 32);
        EXPECT_TRUE(person.IsFrame);
        EXPECT_EQ(person.DisplayType, PersonDisplayType::NameAndImage);
        EXPECT_EQ(person.ObjectScale, 1.0f);
    }
}

TEST(Records, NewRelationAndGroupHaveTheirTranslucentDefaults)
{
    Relation relation;
    relation.init();
    Group group;
    group.init();
    EXPECT_NE(relation.ID, group.ID);
    // These two colours start without alpha, unlike every other default colour.
    EXPECT_EQ(relation.BackColor, ModelColors::Rgb255(243, 174, 182, 0.0f));
    EXPECT_EQ(group.LineColor, ModelColors::Rgb255(71, 169, 248, 0.0f));
    // The two records start with different dash styles, so defaults swapped between them would
    // show here.
    EXPECT_EQ(relation.LineType, LineType::DashLine2);
    EXPECT_EQ(group.LineType, LineType::DashLine);
    EXPECT_EQ(relation.DisplayType, RelationDisplayType::ImageAndString);
    EXPECT_EQ(relation.LineWidth, 2);
    EXPECT_EQ(group.ObjectScale, 1.0f);
}

TEST(Records, PersonWithoutPictureIsDrawnWithTheDefaultOne)
{
    const TexturePtr fallback = Texture2D::FromPixels(1, 1, {Color::black()});
    Person person;
    person.init(1);
    EXPECT_EQ(person.ApplyPicture(fallback), fallback);
    // The default picture is only handed back, not stored, so the person still counts as having
    // none.
    EXPECT_EQ(person.Picture, nullptr);
    person.Picture = Texture2D::FromPixels(1, 1, {Color::white()});
    EXPECT_EQ(person.ApplyPicture(fallback), person.Picture);
}

TEST(Records, PictureSideFollowsTheResolutionLevel)
{
    // Levels 1 to 4 give level x 128, so 3 gives 384. Anything else, negative levels included,
    // gives 512 and is not multiplied.
    const std::pair<int, int> cases[] = {{1, 128}, {2, 256}, {3, 384}, {4, 512},
                                         {0, 512}, {5, 512}, {-1, 512}};
    for (auto [level, side] : cases) {
        Config config;
        config.ImageResolution = level;
        EXPECT_EQ(config.AdjustImageSize(), side) << level;
    }
}

TEST(Records, CanvasUnitIsFortyPixelsOnAScreen1920Tall)
{
    // The unit grows with the screen's height: 1920 gives 40 pixels, 960 gives 20 and 2400 gives
    // 50. The default canvas is 64 units a side, 64 x 40 = 2560, and the 10 x 5 canvas at 2400 is
    // 500 x 250.
    Config config;
    EXPECT_EQ(config.LocalCanvasSize(1920), QSizeF(2560, 2560));
    EXPECT_EQ(config.LocalCanvasSize(960), QSizeF(1280, 1280));
    config.CanvasSizeWidth = 10;
    config.CanvasSizeHeight = 5;
    EXPECT_EQ(config.LocalCanvasSize(2400), QSizeF(500, 250));
}

TEST(Records, NewDiagramCarriesTheBlankTextAndTheDevicesLanguage)
{
    // The override covers only the constructor. The language is still Japanese after it is
    // cleared, so the diagram took it when it was made and doesn't look it up later.
    OverrideSystemLanguage(SystemLanguage::Japanese);
    const Diagram diagram;
    ClearSystemLanguageOverride();
    EXPECT_EQ(diagram.ID.size(), 32);
    EXPECT_EQ(diagram.DiagramJson, JsonHelper::GenerateNewJson());
    EXPECT_EQ(diagram.Language, SystemLanguage::Japanese);
    EXPECT_EQ(diagram.Category, Category::Private);
    EXPECT_TRUE(diagram.Name.isEmpty());
    EXPECT_EQ(diagram.Image, nullptr);
}

// The list's copy is told apart from its source by its name, in the user's language.
TEST(Records, UserCopyIsNamedAsACopy)
{
    Diagram source;
    source.Name = QStringLiteral("家族");
    source.DiagramJson = QStringLiteral("{\"Persons\":[]}");
    const std::vector<std::pair<SystemLanguage, QString>> cases = {
        {SystemLanguage::English, QStringLiteral("家族 (copy)")},
        {SystemLanguage::Japanese, QStringLiteral("家族 (コピー)")},
    };
    for (const auto &[language, name] : cases) {
        ASSERT_TRUE(Localization::Install(language));
        // The suffix is chosen when the copy is made, so the language must be installed before
        // this call.
        const Diagram copy = source.UserCopy();
        EXPECT_EQ(copy.Name, name);
        EXPECT_NE(copy.ID, source.ID);
        EXPECT_EQ(copy.DiagramJson, source.DiagramJson);
    }
    Localization::Uninstall();
}

TEST(Records, DeepCopyHasANewIdentifierAndIsIndependent)
{
    Diagram source;
    source.Name = QStringLiteral("source");
    source.DiagramJson = QStringLiteral("{\"Persons\":[]}");
    source.UpdateAt = QStringLiteral("20200102030405006");
    source.UserName = QStringLiteral("author");
    source.Image = Texture2D::FromPixels(1, 1, {Color::white()});
    Diagram copy = source.DeepCopy();
    EXPECT_NE(copy.ID, source.ID);
    EXPECT_EQ(copy.ID.size(), 32);
    EXPECT_EQ(copy.DiagramJson, source.DiagramJson);
    // Only the identifier is new: time, author and picture are carried over with the text.
    EXPECT_EQ(copy.UpdateAt, source.UpdateAt);
    EXPECT_EQ(copy.UserName, source.UserName);
    EXPECT_EQ(copy.Image, source.Image);
    copy.Name = QStringLiteral("copy");
    EXPECT_EQ(source.Name, QStringLiteral("source"));
}

// A diagram text left in the store is read once, when first needed; a copy of the entry owns what
// was read, or carries the failure, and assigning a text makes it the entry's own.
TEST(Records, StoredTextIsReadOnceAndCopiesOwnTheirText)
{
    // Counts the reader's runs, which is how the test sees who reads and when.
    int reads = 0;
    Diagram source;
    // The reader fills the text and returns true, or fills the error and returns false, as the
    // damaged one below does.
    source.DiagramJson = StoredText::Deferred([&](QString *text, QString *) {
        ++reads;
        *text = QStringLiteral("{\"Persons\":[]}");
        return true;
    });
    // Assigning or asking about the text doesn't run the reader; stored and loaded are separate
    // states.
    EXPECT_TRUE(source.DiagramJson.isStored());
    EXPECT_FALSE(source.DiagramJson.isLoaded());
    // Copying runs the reader once for the copy, which then no longer refers to the store.
    const Diagram copy = source.DeepCopy();
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(copy.DiagramJson.isStored());
    EXPECT_EQ(copy.DiagramJson, QStringLiteral("{\"Persons\":[]}"));
    // Comparing needs the source's text, and the copy's read did not fill it, so this is the
    // second run.
    EXPECT_EQ(source.DiagramJson, copy.DiagramJson);
    EXPECT_EQ(reads, 2) << "the source reads its own text";
    // {"Persons":[]} is 14 bytes. The text is loaded by now, so the count stays at 2.
    EXPECT_EQ(source.DiagramJson.toUtf8().size(), 14);
    EXPECT_EQ(reads, 2);

    Diagram damaged;
    damaged.DiagramJson = StoredText::Deferred([](QString *, QString *error) {
        *error = QStringLiteral("broken");
        return false;
    });
    const Diagram damagedCopy = damaged.DeepCopy();
    EXPECT_TRUE(damagedCopy.DiagramJson.failed());
    EXPECT_EQ(damagedCopy.DiagramJson.error(), QStringLiteral("broken"));
    // A text that can't be read converts to an empty string, so only failed() tells it from one
    // that is really empty.
    EXPECT_TRUE(QString(damaged.DiagramJson).isEmpty());
    EXPECT_TRUE(damaged.DiagramJson.failed());
    // Assigning a text clears the failure and cuts the tie to the store.
    damaged.DiagramJson = QStringLiteral("{}");
    EXPECT_FALSE(damaged.DiagramJson.failed());
    EXPECT_FALSE(damaged.DiagramJson.isStored());
}
