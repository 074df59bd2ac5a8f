/*
 * Holds CompactJson to the exact bytes that nlohmann's dump() produces, so that either can write a
 * document with the same result. Reference() gives the expected text. Chosen edge cases come
 * first, then 2000 generated documents, and last a document written piece by piece through the
 * streaming calls. The ordered JSON type keeps keys in the order they were added, so key order is
 * compared as well.
 */
#include "model/CompactJson.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>

using namespace relmap;

namespace {

using Json = nlohmann::ordered_json;

// No indentation, and characters beyond ASCII are written as they are. With "replace", invalid
// UTF-8 becomes U+FFFD, where the default handler would throw.
std::string Reference(const Json &value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Takes ints because values above 0x7F in a braced list of char would be refused as narrowing
// where char is signed.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += char(b);
    return s;
}

} // namespace

TEST(CompactJson, WritesWhatNlohmannWrites)
{
    // Built byte by byte, as a literal would end at its first zero.
    std::string controls;
    for (int c = 0; c < 0x20; ++c)
        controls += char(c);
    // The broken strings each fail in their own way: C0 AF is a two-byte form of "/", ED A0 80
    // would be U+D800, and F4 90 80 80 would be U+110000, one past the last code point. The floats
    // are widened to double before they are written, so the digits must be those of the double.
    const std::vector<std::pair<const char *, Json>> cases = {
        {"controls, quote, backslash, slash and DEL", controls + "\"\\/" + char(0x7f) + "end"},
        {"UTF-8 of two, three and four bytes, the last code points",
         "é 山田 😀 \xEF\xBF\xBF \xF4\x8F\xBF\xBF"},
        {"lone continuation byte", Bytes({'a', 0x80, 'b'})},
        {"overlong forms", Bytes({0xC0, 0xAF, 0xE0, 0x80, 0x80})},
        {"surrogate", Bytes({0xED, 0xA0, 0x80})},
        {"beyond U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80})},
        {"cut short at the end", Bytes({'x', 0xE3, 0x81})},
        {"bytes never in UTF-8", Bytes({0xFF, 0xFE, 'z'})},
        {"numbers",
         Json::array({0.0, -0.0, 64.0, double(1.0f / 3.0f), double(std::numeric_limits<float>::denorm_min()),
                      double(std::numeric_limits<float>::max()), -1, std::numeric_limits<long long>::max(),
                      std::numeric_limits<unsigned long long>::max(), 1e300})},
        {"flags and null", Json::array({true, false, nullptr})},
        {"empty containers", Json::parse(R"({"o":{},"a":[],"n":[[],{}],"s":""})")},
        {"keys that need escapes", Json::object({{"k\"ey\n", 1}, {"名前", "値"}})},
        {"a record",
         Json::parse(R"({"ID":"p1","Name":"A \"B\"","BackColor":{"r":1.0,"g":0.5,"b":0.25,"a":1.0},)"
                     R"("Persons":[{"PersonID":"p2","ArrowType":3}],"x":-12.5})")},
    };
    for (const auto &[what, value] : cases)
        EXPECT_EQ(CompactJson::Write(value), Reference(value)) << what;
}

TEST(CompactJson, RandomDocumentsMatchNlohmann)
{
    // A fixed seed, so the document number in a failure message leads to the same document again.
    std::mt19937 random(20);
    // Bytes that need care drawn often: controls, quotes, backslashes and UTF-8 lead and trail bytes.
    const std::vector<int> interesting = {0,    9,    10,   31,   '"',  '\\', 'a',  0x7f, 0x80, 0xBF, 0xC2,
                                          0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F, 0x90, 0x8F};
    const auto text = [&] {
        std::string s;
        const int length = int(random() % 12);
        // Two bytes in three come from the list above, the rest from all 256 values. Plain random
        // bytes would seldom form a valid or nearly valid sequence.
        for (int i = 0; i < length; ++i)
            s += char(random() % 3 ? interesting[random() % interesting.size()] : int(random() % 256));
        return s;
    };
    // A std::function, because the lambda has to call itself by name for nested values.
    std::function<Json(int)> value = [&](int depth) -> Json {
        // Below depth 3 only the four plain kinds are drawn, so at most four containers lie inside
        // one another and the recursion ends.
        switch (depth > 3 ? random() % 4 : random() % 6) {
        case 0:
            return text();
        case 1:
            // Any bit pattern may come up, NaN and the infinities among them; JSON has no form for
            // these, and dump() writes null.
            return double(std::bit_cast<float>(uint32_t(random())));
        case 2:
            // The difference of two 32-bit draws gives negative numbers as well as positive ones.
            return (long long)(random()) - (long long)(random());
        case 3:
            return random() % 2 == 0;
        case 4: {
            Json array = Json::array();
            for (int i = int(random() % 4); i > 0; --i)
                array.push_back(value(depth + 1));
            return array;
        }
        default: {
            Json object = Json::object();
            // Keys are random and may repeat; a repeated key overwrites its value, so the object
            // can end up with fewer members than rounds.
            for (int i = int(random() % 4); i > 0; --i)
                object[text()] = value(depth + 1);
            return object;
        }
        }
    };
    for (int i = 0; i < 2000; ++i) {
        const Json document = value(0);
        ASSERT_EQ(CompactJson::Write(document), Reference(document)) << "document " << i;
    }
}

TEST(CompactJson, StreamedMembersAndElementsAreSeparatedAsInADocument)
{
    // The caller never writes a comma, so the writer has to know when one is due: none before a
    // first member or right after a key, one before each later member.
    CompactJson out;
    out.BeginObject();
    out.Key("a");
    out.BeginArray();
    out.Integer(1);
    out.BeginObject();
    out.Key("b");
    out.BeginArray();
    // The empty array and its object close here, and "x" still needs a comma, so the outer array
    // must remember that it already has elements.
    out.EndArray();
    out.EndObject();
    out.String("x");
    out.Number(0.5);
    out.EndArray();
    out.Key("c");
    out.BeginObject();
    out.EndObject();
    out.Key("d");
    out.Flag(false);
    out.Key("e");
    // A whole parsed value goes in as one member, and the stream carries on after it.
    out.Value(Json::parse(R"([null,{"f":2}])"));
    out.EndObject();
    EXPECT_EQ(out.text(),
              Reference(Json::parse(R"({"a":[1,{"b":[]},"x",0.5],"c":{},"d":false,"e":[null,{"f":2}]})")));
}
