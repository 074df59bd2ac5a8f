/*
 * Checks that diagram text read into records and written out again keeps its exact form and
 * values, and that damaged text is refused with a message. Most tests go through MustRead, which
 * turns a refusal into a test failure, and then compare either the records or the text from
 * DiagramText::Write. Expected texts come from fixture files where whole documents matter and from
 * Wrap where a few members are enough.
 */
#include "model/DiagramText.h"
#include "ModelTestData.h"
#include "model/JsonHelper.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace relmap;
using relmap::test::ReadModelFixture;

namespace {

// EXPECT is used because ASSERT needs a function returning void. After a failed read the caller
// still gets a diagram, probably an empty one, which is why tests assert a list's size before they
// index into it.
MyDiagram MustRead(const QString &text)
{
    MyDiagram diagram;
    QString error;
    EXPECT_TRUE(DiagramText::Read(text, &diagram, &error)) << error.toStdString();
    return diagram;
}

// Builds a diagram text without a Config member. A null list argument leaves its member out
// altogether, whereas an empty but non-null one would write an empty list, so Wrap(p) gives just
// {"Persons":[p]}.
QString Wrap(const QString &persons, const QString &relations = QString(), const QString &groups = QString())
{
    QString text = QStringLiteral("{\"Persons\":[%1]").arg(persons);
    if (!relations.isNull())
        text += QStringLiteral(",\"Relations\":[%1]").arg(relations);
    if (!groups.isNull())
        text += QStringLiteral(",\"Groups\":[%1]").arg(groups);
    return text + QLatin1Char('}');
}

} // namespace

TEST(DiagramText, BlankTextReadsAndWritesBackCompactInWritingOrder)
{
    const QString expected = ReadModelFixture("blank-compact.json");
    // A fixture that cannot be opened comes back as a null string; stopping here tells that apart
    // from a wrong written text.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(DiagramText::Write(MustRead(JsonHelper::GenerateNewJson())), expected);
}

TEST(DiagramText, FullDiagramRoundTripsByteForByte)
{
    // Every member of every record, non-ASCII and escaped texts, awkward decimals (-0.0, the
    // smallest subnormal, near the float maximum), enumerations and lists in their order.
    const QString text = ReadModelFixture("diagram.json");
    ASSERT_FALSE(text.isEmpty());
    const MyDiagram diagram = MustRead(text);
    // The sizes are asserted, not just expected, because indexing into an empty list below would
    // end the whole test run.
    ASSERT_EQ(diagram.Persons.size(), 1);
    EXPECT_EQ(diagram.Persons[0].Name, QStringLiteral("山田 花子"));
    ASSERT_EQ(diagram.Relations.size(), 1);
    ASSERT_EQ(diagram.Relations[0].Persons.size(), 2);
    EXPECT_EQ(diagram.Relations[0].Persons[1].ArrowType, ArrowType::BothArrow);
    EXPECT_EQ(diagram.Groups[0].personIDs, (QStringList{"p1", "p2"}));
    EXPECT_EQ(DiagramText::Write(diagram), text);
}

TEST(DiagramText, OtherOrderWholeNumbersAndUnknownMembersReadLikeTheWritersText)
{
    // The two texts differ in form, so the records are compared and not the strings.
    EXPECT_EQ(MustRead(ReadModelFixture("reordered.json")), MustRead(JsonHelper::GenerateNewJson()));
}

TEST(DiagramText, SinglePrecisionValuesReadBackExactly)
{
    // These are values where a short decimal easily goes wrong: 1/3 and 0.1 have no exact binary
    // form, 1e-45f is the smallest subnormal, 1.17549435e-38f the smallest normal value, and
    // 16777217 is 2^24 + 1, which a float can only hold as 16777216.
    const float values[] = {1.0f / 3.0f,
                            0.1f,
                            -0.0f,
                            64.0f,
                            16777217.0f,
                            1e-45f,
                            1.17549435e-38f,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            123456.789f,
                            2.5e-7f,
                            0.7f};
    for (float value : values) {
        MyDiagram diagram;
        diagram.Config.BackgroundAlpha = value;
        MyPerson person;
        person.x = value;
        person.y = -value;
        diagram.Persons.append(person);
        const MyDiagram back = MustRead(DiagramText::Write(diagram));
        ASSERT_EQ(back.Persons.size(), 1);
        // Bits are compared because -0.0f == 0.0f is true, so an ordinary comparison would miss a
        // lost sign. Writing -value to y also puts each number through with the opposite sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back.Config.BackgroundAlpha), std::bit_cast<uint32_t>(value))
            << value;
        EXPECT_EQ(std::bit_cast<uint32_t>(back.Persons[0].x), std::bit_cast<uint32_t>(value)) << value;
        EXPECT_EQ(std::bit_cast<uint32_t>(back.Persons[0].y), std::bit_cast<uint32_t>(-value)) << value;
    }
}

TEST(DiagramText, AbsentMembersAndListsReadAsZeroValues)
{
    const MyDiagram diagram =
        MustRead(Wrap(QStringLiteral("{\"ID\":\"p\"}"), QStringLiteral("{\"ID\":\"r\"}"),
                      QStringLiteral("{\"ID\":\"g\"}")));
    // Wrap writes no Config, so the settings must equal a value-initialised record. These are
    // plain zeros, not the look a new node gets: the frame colour is clear and the scale 0.
    // Replacing such zeros with defaults is left to JsonHelper.
    EXPECT_EQ(diagram.Config, MyConfig{});
    ASSERT_EQ(diagram.Persons.size(), 1);
    EXPECT_EQ(diagram.Persons[0].FrameColor, Color::clear());
    EXPECT_EQ(diagram.Persons[0].ObjectScale, 0.0f);
    ASSERT_EQ(diagram.Relations.size(), 1);
    EXPECT_TRUE(diagram.Relations[0].Persons.isEmpty());
    ASSERT_EQ(diagram.Groups.size(), 1);
    EXPECT_TRUE(diagram.Groups[0].personIDs.isEmpty());

    // Members absent from the input are still written out, lists as [] and texts as "", so the
    // written form has the same members whatever was read.
    const QString written = DiagramText::Write(diagram);
    EXPECT_TRUE(written.contains(QStringLiteral("\"IsEachArrow\":false,\"Persons\":[],")));
    EXPECT_TRUE(written.contains(QStringLiteral("\"personIDs\":[],")));
    EXPECT_TRUE(written.contains(QStringLiteral("\"PictureBase64\":\"\"")));

    const MyDiagram personsOnly = MustRead(Wrap(QStringLiteral("{\"ID\":\"a\"},{\"ID\":\"b\"}")));
    EXPECT_EQ(personsOnly.Persons.size(), 2);
    EXPECT_TRUE(personsOnly.Relations.isEmpty());
    EXPECT_TRUE(personsOnly.Groups.isEmpty());
    // The ending also fixes the order of the lists, with Groups last.
    EXPECT_TRUE(DiagramText::Write(personsOnly).endsWith(QStringLiteral("\"Relations\":[],\"Groups\":[]}")));
}

TEST(DiagramText, NonAsciiTextIsWrittenAsItIs)
{
    MyDiagram diagram;
    diagram.Config.Title = QStringLiteral("相関図 ✓ \U0001F600");
    const QString written = DiagramText::Write(diagram);
    EXPECT_TRUE(written.contains(QStringLiteral("\"Title\":\"相関図 ✓ \U0001F600\"")));
    EXPECT_EQ(MustRead(written).Config.Title, diagram.Config.Title);
}

TEST(DiagramText, DamagedTextsAreRefusedWithAMessage)
{
    struct Case
    {
        const char *text;
        const char *messagePart;
    };
    // The messages count from 1, so the second person in the list is "person 2". Two cases sit
    // just past a limit: 1e39 is above the largest float, about 3.4e38, and 2147483648 is one more
    // than the largest 32-bit int. Types are not converted either: 1 is no boolean and "1" is no
    // number.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"Config\":", "not valid JSON"},
        {"[1,2]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {"{\"Config\":[]}", "not a JSON object"},
        {"{\"Persons\":{}}", "\"Persons\" is not a list"},
        {"{\"Persons\":[1]}", "person 1 is not a JSON object"},
        {"{\"Persons\":[{},{\"Name\":5}]}", "person 2 member \"Name\" is not a text"},
        {"{\"Persons\":[{\"x\":\"1\"}]}", "\"x\" is not a number"},
        {"{\"Persons\":[{\"x\":1e39}]}", "\"x\" is not a single-precision number"},
        {"{\"Persons\":[{\"ImageType\":2147483648}]}", "\"ImageType\" is not a 32-bit whole number"},
        {"{\"Persons\":[{\"ImageType\":1.5}]}", "\"ImageType\" is not a 32-bit whole number"},
        {"{\"Persons\":[{\"IsFrame\":1}]}", "\"IsFrame\" is not true or false"},
        {"{\"Persons\":[{\"BackColor\":[1,1,1,1]}]}", "\"BackColor\" is not a colour object"},
        {"{\"Persons\":[{\"BackColor\":{\"r\":\"x\"}}]}", "\"r\" is not a number"},
        {"{\"Relations\":[{\"Persons\":[{\"PersonID\":1}]}]}", "end 1"},
        {"{\"Groups\":[{\"personIDs\":[\"a\",2]}]}", "\"personIDs\" is not a list of texts"},
        {"{\"Config\":{\"Mode\":true}}", "\"Mode\" is not a number"},
    };
    for (const Case &c : cases) {
        MyDiagram diagram;
        // The title set beforehand shows that a refused read leaves the caller's diagram as it
        // was. This matters most for texts that fail late, after earlier members have already been
        // read.
        diagram.Config.Title = QStringLiteral("untouched");
        QString error;
        EXPECT_FALSE(DiagramText::Read(QString::fromUtf8(c.text), &diagram, &error)) << c.text;
        EXPECT_TRUE(error.contains(QLatin1String(c.messagePart))) << c.text << " -> " << error.toStdString();
        EXPECT_EQ(diagram.Config.Title, QStringLiteral("untouched")) << c.text;
    }
}

TEST(DiagramText, NullMembersReadAsZeroValues)
{
    // A null is treated like an absent member at each level: for the whole Config, for a list, and
    // for a text, colour or number inside a person, who still counts as one person.
    const MyDiagram diagram = MustRead(QStringLiteral(
        "{\"Config\":null,\"Persons\":[{\"Name\":null,\"BackColor\":null,\"x\":null}],\"Groups\":null}"));
    ASSERT_EQ(diagram.Persons.size(), 1);
    EXPECT_TRUE(diagram.Persons[0].Name.isEmpty());
    EXPECT_TRUE(diagram.Groups.isEmpty());
}
