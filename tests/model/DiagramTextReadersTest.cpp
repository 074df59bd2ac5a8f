// The diagram text is read by simdjson with nlohmann's tree behind it; whatever the text, the two
// must give the same verdict, the same message and the same records.
#include "ModelTestData.h"
#include "model/DiagramText.h"
#include "model/JsonHelper.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace relmap;
using relmap::test::ReadModelFixture;

namespace {

// Reads one text both ways and compares verdict, message, records and written form. Nothing is
// said about which verdict is right, so a test that needs a text to be readable has to check that
// itself.
void ExpectSameRead(const QString &text, const std::string &label)
{
    MyDiagram fast, tree;
    // The same title goes in first, so a reader that clears or half fills its diagram on a refusal
    // differs from one that leaves it alone.
    fast.Config.Title = tree.Config.Title = QStringLiteral("untouched");
    QString fastError, treeError;
    const bool fastRead = DiagramText::Read(text, &fast, &fastError);
    const bool treeRead = DiagramText::ReadWithTree(text, &tree, &treeError);
    // ASSERT returns from this helper only; the calling test goes on to its next text.
    ASSERT_EQ(fastRead, treeRead) << label << "\n" << treeError.toStdString();
    EXPECT_EQ(fastError, treeError) << label;
    EXPECT_TRUE(fast == tree) << label;
    // The written text also tells a negative zero from a zero.
    EXPECT_EQ(DiagramText::Write(fast), DiagramText::Write(tree)) << label;
}

// RELMAP_TEST_DATA has to be a string literal, as it is joined to the path at compile time. A file
// that cannot be opened gives an empty text, which the caller must refuse.
QString LinesFixture(const char *name)
{
    QFile file(QStringLiteral(RELMAP_TEST_DATA "/../../lines/data/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(DiagramTextReaders, AgreeOnTheSampleDiagrams)
{
    const QString samples[] = {ReadModelFixture("diagram.json"),       ReadModelFixture("reordered.json"),
                               ReadModelFixture("blank-compact.json"), LinesFixture("correlation.json"),
                               LinesFixture("family-tree.json"),       JsonHelper::GenerateNewJson()};
    for (const QString &sample : samples) {
        // Both readers could agree on an empty text, so a missing file would pass unnoticed
        // without this.
        ASSERT_FALSE(sample.isEmpty());
        MyDiagram diagram;
        QString error;
        // Agreement alone would also hold if both refused the sample, so it must first be read
        // with success.
        ASSERT_TRUE(DiagramText::Read(sample, &diagram, &error)) << error.toStdString();
        ExpectSameRead(sample, sample.left(80).toStdString());
    }
}

TEST(DiagramTextReaders, AgreeOnEdgeTexts)
{
    // 3000 nested arrays go past simdjson's default depth limit of 1024.
    const std::string deep = std::string(3000, '[') + std::string(3000, ']');
    // The cases are std::string because one holds a NUL: its length of 23 counts the 14 bytes of
    // JSON, the NUL and the 8 of trailing, which a plain literal would cut off after 14. The
    // number cases sit on both sides of a limit, such as 2147483647 and 2147483648 for a 32-bit
    // int, or 3.4028234663852886e38, the largest float, and 3.4028236e38 just above it.
    const std::string cases[] = {
        // What simdjson refuses and nlohmann takes: the tree decides.
        "\xEF\xBB\xBF{\"Persons\":[{\"Name\":\"after a mark\"}]}",
        "\xEF\xBB{}",
        std::string("{\"Persons\":[]}\0trailing", 23),
        "{\"Persons\":[{\"ImageType\":123456789012345678901234}]}",
        "{\"Persons\":[{\"x\":123456789012345678901234}]}",
        "{\"Persons\":[{\"x\":-9223372036854775809}]}",
        "{\"Unknown\":" + deep + ",\"Persons\":[{\"Name\":\"deep\"}]}",
        // Numbers at the edges of each form.
        "{\"Persons\":[{\"ImageType\":2147483647,\"DisplayType\":-2147483648}]}",
        "{\"Persons\":[{\"ImageType\":2147483648}]}",
        "{\"Persons\":[{\"ImageType\":-2147483649}]}",
        "{\"Persons\":[{\"ImageType\":9223372036854775808}]}",
        "{\"Persons\":[{\"ImageType\":18446744073709551615}]}",
        "{\"Persons\":[{\"ImageType\":5.0,\"DisplayType\":-0,\"x\":-0.0,\"y\":-0}]}",
        "{\"Persons\":[{\"ImageType\":5.5}]}",
        "{\"Persons\":[{\"ImageType\":2147483647.0,\"DisplayType\":-2147483648.0}]}",
        "{\"Persons\":[{\"ImageType\":2147483648.0}]}",
        "{\"Persons\":[{\"x\":3.4028234663852886e38,\"y\":-3.4028234663852886e38}]}",
        "{\"Persons\":[{\"x\":3.4028236e38}]}",
        "{\"Persons\":[{\"x\":1e-400,\"y\":-1e-400,\"ObjectScale\":4.9e-324}]}",
        "{\"Persons\":[{\"x\":1e400}]}",
        "{\"Persons\":[{\"x\":0.1000000000000000055511151231257827021181583404541015625}]}",
        "{\"Persons\":[{\"x\":18446744073709551615,\"y\":9223372036854775807}]}",
        // Strings and their escapes.
        "{\"Persons\":[{\"Name\":\"\\u00e9\\ud83d\\ude00\\/\\\\\\\"\\b\\f\\n\\r\\t\",\"Memo\":\"\\u0000\"}]}",
        "{\"Persons\":[{\"Name\":\"\\ud800\"}]}",
        "{\"Persons\":[{\"Name\":\"\\udc00\"}]}",
        "{\"Unknown\":\"\\ud800x\",\"Persons\":[]}",
        "{\"Persons\":[{\"Name\":\"tab\there\"}]}",
        "{\"Persons\":[{\"Name\":\"\\x\"}]}",
        "{\"Persons\":[{\"Name\":\"日本語\",\"Nickname\":\"\xF0\x9F\x98\x80\"}]}",
        // Members named twice count by the last; null is absent.
        "{\"Persons\":[{\"Name\":\"first\",\"Name\":\"last\"}]}",
        "{\"Persons\":[{\"Name\":\"first\",\"Name\":null}]}",
        "{\"Persons\":[{\"Name\":5,\"Name\":\"mended\"}]}",
        "{\"Persons\":[{\"Name\":\"kept\",\"Name\":5}]}",
        "{\"Persons\":1,\"Persons\":[{\"ID\":\"p\"}],\"Config\":{\"Mode\":1},\"Config\":null}",
        "{\"Persons\":[{\"BackColor\":{\"r\":1,\"r\":0.5,\"a\":null}}]}",
        // Unknown members of every form, and wrong forms of known ones.
        "{\"u\":[1,\"a\",true,null,{\"v\":[]}],\"Config\":{\"w\":{}},\"Persons\":[{\"z\":false}]}",
        "{\"Config\":[]}",
        "{\"Config\":{\"Title\":1}}",
        "{\"Relations\":[{\"Persons\":[{\"PersonID\":\"a\"},{\"ArrowType\":\"b\"}]}]}",
        "{\"Relations\":[{\"Persons\":[1]}]}",
        "{\"Groups\":[{\"personIDs\":[\"a\",null]}]}",
        "{\"Groups\":[{\"personIDs\":\"a\"}]}",
        "{\"Persons\":[{\"BackColor\":{\"g\":true}}]}",
        "{\"Persons\":[{\"IsFrame\":\"true\"}]}",
        // Texts that are no object, or no JSON.
        "",
        " ",
        "null",
        "[]",
        "5",
        "\"text\"",
        "{}",
        " \t\r\n{} \n",
        "{}{}",
        "{} x",
        "{,}",
        "{\"a\"}",
        "{\"Persons\":[{},]}",
        "{\"Persons\":[01]}",
        "{\"Persons\":[.5]}",
        "{\"Persons\":[1.]}",
        "{\"a\":tru}",
        "\f{}",
        "{\"Persons\":[NaN]}",
        "{\"Persons\":[Infinity]}",
    };
    // The explicit size carries the NUL through. Bytes that are not valid UTF-8, such as a byte
    // order mark cut to two bytes, become replacement characters here, so both readers get the
    // same converted text.
    for (const std::string &c : cases)
        ExpectSameRead(QString::fromUtf8(c.data(), qsizetype(c.size())), c.substr(0, 120));
}

TEST(DiagramTextReaders, AgreeOnRandomlyDamagedTexts)
{
    // Small diagrams with every kind of member, damaged a few bytes at a time with the bytes that
    // decide a parse: quotes, brackets, commas, signs, digits, escapes and UTF-8 pieces.
    const QString base = ReadModelFixture("diagram.json");
    // With an empty fixture the edits below would be skipped and all 3000 rounds would compare the
    // same empty text.
    ASSERT_FALSE(base.isEmpty());
    const std::string original = base.toStdString();
    const std::string pieces[] = {"\"",
                                  "{",
                                  "}",
                                  "[",
                                  "]",
                                  ",",
                                  ":",
                                  "-",
                                  "0",
                                  "9",
                                  ".",
                                  "e",
                                  "E",
                                  "+",
                                  "\\",
                                  "\\u",
                                  "null",
                                  "true",
                                  "1e9",
                                  " ",
                                  "\n",
                                  "\t",
                                  "\x01",
                                  "\xC3\xA9",
                                  "\xF0\x9F\x98\x80",
                                  "\\ud800",
                                  "\\udc00",
                                  "2147483648",
                                  "99999999999999999999",
                                  "1e39",
                                  "\"x\":1"};
    // The seed is fixed, and the standard fixes what mt19937 gives for it, so each run damages the
    // same fixture alike and a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text = original;
        const int edits = 1 + int(random() % 4);
        // Erasing can use up a short text; taking the remainder by a size of 0 would be undefined.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            // A byte offset below the size, so it is valid for all three edits and may split a
            // multi-byte character.
            const size_t at = random() % text.size();
            const std::string &piece = pieces[random() % std::size(pieces)];
            switch (random() % 3) {
            case 0:
                text.insert(at, piece);
                break;
            case 1:
                text.erase(at, 1 + random() % 3);
                break;
            default:
                text.replace(at, 1, piece);
                break;
            }
        }
        ExpectSameRead(QString::fromStdString(text), "round " + std::to_string(round) + ": " + text);
        // The checks in the helper do not end this loop, so without the return one disagreement
        // could be followed by thousands of long printed texts.
        if (testing::Test::HasFailure())
            return;
    }
}
