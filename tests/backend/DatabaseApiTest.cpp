/*
 * Drives the database's REST interface over HTTP and checks how JSON is stored, queried,
 * conditionally written and kept across restarts. Most tests write with db("PUT" or "PATCH") to a
 * TestBackend under OpenRules and compare what a later GET returns. Several go below that
 * interface: they run threads against one back end, watch the size of SQLite's log file, or put an
 * older database file in place while the back end is stopped. Threads share the back end by
 * reference and are joined before it is destroyed.
 */
#include "TestBackend.h"

#include "backend/SqliteDb.h"

#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace relmap::backend::test {
namespace {

using json = nlohmann::json;

// Everything may be read and written, so no test here fails on access. Only /items (by score) and
// /values (by value) have an index; the refused queries below rely on /other and the member name
// having none.
const std::string OpenRules = R"({"rules": {".read": true, ".write": true,
    "items": {".indexOn": ["score"]}, "values": {".indexOn": ".value"}}})";

// Reduces a reply to its child keys, whether the children came as an object or as an array. Null
// slots in an array are gaps, not children: ["a",null,"c"] gives {"0","2"}. A scalar or null gives
// the empty set.
std::set<std::string> keysOf(const json &value)
{
    std::set<std::string> keys;
    if (value.is_object()) {
        for (const auto &[key, _] : value.items())
            keys.insert(key);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_null())
                keys.insert(std::to_string(i));
        }
    }
    return keys;
}

TEST(DatabaseApiTest, WritesAreNormalisedAsTheHostedTreeDoes)
{
    TestBackend backend(OpenRules);
    // Integer keys come back as an array when the slots are filled densely enough: keys 0 and 2
    // fill two of three slots and give an array with a null, while 2 and 4 fill two of five and
    // stay an object. The key 01 is not a plain integer, so it keeps its object. Nulls and empty
    // containers leave nothing behind, at any depth.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(["a","b","c"])", R"(["a","b","c"])"},
        {R"({"0":"a","2":"c"})", R"(["a",null,"c"])"},
        {R"({"2":"c","4":"e"})", R"({"2":"c","4":"e"})"},
        {R"({"01":"x","1":"y"})", R"({"01":"x","1":"y"})"},
        {R"([null,"x"])", R"([null,"x"])"},
        {R"({"a":null})", "null"},
        {R"({"a":{}})", "null"},
        {R"([])", "null"},
        {R"({"a":{"b":null},"c":1})", R"({"c":1})"},
        {R"({"a":[1,{"b":[]}],"n":-2.5,"t":true,"s":""})", R"({"a":[1],"n":-2.5,"t":true,"s":""})"},
        {R"("text")", R"("text")"},
        {R"(12345678901)", "12345678901"},
    };
    for (const auto &[written, read] : cases) {
        SCOPED_TRACE(written);
        // The same node is overwritten for each pair, so a PUT must also clear whatever the
        // previous case left there.
        ASSERT_EQ(backend.db("PUT", "/t", {}, written).status, 200);
        EXPECT_EQ(backend.db("GET", "/t").body, json::parse(read));
    }
    // A node that does not exist is no error: it reads as the JSON text null.
    EXPECT_EQ(backend.db("GET", "/missing/node").text, "null");
}

TEST(DatabaseApiTest, EmptyParentsVanishAndWritesReplaceWhatIsInTheWay)
{
    TestBackend backend(OpenRules);
    backend.db("PUT", "/p/q/r", {}, "1");
    backend.db("PUT", "/p/keep", {}, "2");
    // Removing r leaves q without children, so q must go too and /p holds only keep.
    EXPECT_EQ(backend.db("DELETE", "/p/q/r").text, "null");
    EXPECT_EQ(backend.db("GET", "/p").body, json({{"keep", 2}}));
    // A null in a PATCH deletes. With its last child gone, /p vanishes and the root itself reads
    // as null.
    backend.db("PATCH", "/p", {}, R"({"keep":null})");
    EXPECT_EQ(backend.db("GET", "/").body, nullptr);

    backend.db("PUT", "/leaf", {}, R"("s")");
    // A node holds either a value or children. Writing below the string drops the string, and
    // writing false over the node drops the child again.
    backend.db("PUT", "/leaf/child", {}, "1");
    EXPECT_EQ(backend.db("GET", "/leaf").body, json({{"child", 1}}));
    backend.db("PUT", "/leaf", {}, "false");
    EXPECT_EQ(backend.db("GET", "/").body, json({{"leaf", false}}));
    // Clients that cannot send PUT use an override header.
    backend.db("POST", "/leaf", {}, "7", {}, {{"X-HTTP-Method-Override", "PUT"}});
    EXPECT_EQ(backend.db("GET", "/leaf").body, 7);
}

TEST(DatabaseApiTest, MultiPathPatchIsAllOrNothing)
{
    TestBackend backend(OpenRules);
    backend.db("PUT", "/", {}, R"({"a":{"x":1},"c":{"old":true},"e":{"f":1}})");
    // Keys of a PATCH are paths below the patched node. a/b/deep is added beside a/x, c is
    // replaced whole and so loses old, and removing e/f takes the then empty e with it.
    auto patched = backend.db("PATCH", "/", {}, R"({"a/b/deep":1,"c":{"d":2},"e/f":null})");
    ASSERT_EQ(patched.status, 200) << patched.text;
    EXPECT_EQ(backend.db("GET", "/").body, json::parse(R"({"a":{"x":1,"b":{"deep":1}},"c":{"d":2}})"));

    const std::vector<std::string> refused = {
        R"({"a":5,"a/x":6})",        // overlapping paths
        R"({"a/x":5,"bad.key":6})",  // one invalid key
        R"({"a/x":5,"c":{"$d":1}})", // an invalid key inside a value
        R"([1,2])",                  // not an object
    };
    for (const auto &body : refused) {
        SCOPED_TRACE(body);
        EXPECT_EQ(backend.db("PATCH", "/", {}, body).status, 400);
        // Two of the bodies would set a/x to 5 and one to 6, so a value still at 1 shows that the
        // valid part was not written ahead of the refusal. It also leaves the tree ready for the
        // next body.
        EXPECT_EQ(backend.db("GET", "/a/x").body, 1) << "a refused update wrote something";
    }
}

TEST(DatabaseApiTest, PushKeysAreUniqueAndSortByTime)
{
    TestBackend backend(OpenRules);
    std::vector<std::string> keys;
    for (int i = 0; i < 3; ++i) {
        const auto pushed = backend.db("POST", "/log", {}, json{{"n", i}}.dump());
        ASSERT_EQ(pushed.status, 200);
        keys.push_back(pushed.body["name"]);
        // Time moves only after the second push. The first two keys therefore need an order that
        // does not come from the clock, while the third sorts last by its later time.
        if (i == 1)
            backend.advance(1);
    }
    for (const auto &key : keys)
        EXPECT_EQ(key.size(), 20u);
    EXPECT_LT(keys[0], keys[1]) << "same millisecond";
    EXPECT_LT(keys[1], keys[2]);
    const auto log = backend.db("GET", "/log").body;
    EXPECT_EQ(log[keys[2]]["n"], 2);
}

TEST(DatabaseApiTest, QueriesSelectByOrderAndBounds)
{
    TestBackend backend(OpenRules);
    // The scores cover each kind of value, which sort as null or missing (c), false (b), true (a),
    // numbers (1, then 2 and f), strings (10, then d) and objects (e). Equal scores are ordered by
    // key, so 2 comes before f.
    backend.db("PUT", "/items", {}, R"({
        "1": {"score": 2}, "2": {"score": 10}, "10": {"score": "10"}, "a": {"score": true},
        "b": {"score": false}, "c": {"other": 1}, "d": {"score": "a"}, "e": {"score": {"x": 1}},
        "f": {"score": 10}})");
    backend.db("PUT", "/values", {}, R"({"x": 3, "y": 1, "z": "s"})");
    struct Case
    {
        std::string path;
        std::string query;
        std::set<std::string> keys;
    };
    const std::string score = "orderBy=%22score%22";
    const std::string key = "orderBy=%22%24key%22";
    // In the URLs %22 is a quote, %24 a dollar sign and %2C a comma. A bound such as 10,"f" adds a
    // key to break ties: from there to 10 only f is left, not 2. startAfter and endBefore leave
    // out their bounds, so between 2 and 10 nothing remains. By key, integers come first in
    // numeric order: 1, 2, 10, then a.
    const std::vector<Case> cases = {
        {"/items", score, {"1", "2", "10", "a", "b", "c", "d", "e", "f"}},
        {"/items", score + "&equalTo=10", {"2", "f"}},
        {"/items", score + "&equalTo=%2210%22", {"10"}},
        {"/items", score + "&equalTo=true", {"a"}},
        {"/items", score + "&startAt=2&endAt=10", {"1", "2", "f"}},
        {"/items", score + "&startAt=false&endAt=true", {"a", "b"}},
        {"/items", score + "&startAt=%22%22", {"10", "d", "e"}},
        {"/items", score + "&startAt=10%2C%22f%22&endAt=10", {"f"}},
        {"/items", score + "&endAt=10%2C%222%22&startAt=10", {"2"}},
        {"/items", score + "&startAfter=2&endBefore=10", {}},
        {"/items", score + "&limitToFirst=2", {"c", "b"}},
        {"/items", score + "&limitToLast=2", {"d", "e"}},
        {"/items", score + "&startAt=2&endAt=10&limitToLast=2", {"2", "f"}},
        {"/items", key + "&startAt=%222%22&endAt=%22a%22", {"2", "10", "a"}},
        {"/items", key + "&limitToFirst=3", {"1", "2", "10"}},
        {"/items", key + "&limitToLast=1", {"f"}},
        {"/values", "orderBy=%22%24value%22&limitToFirst=2", {"x", "y"}},
        {"/values", "orderBy=%22%24value%22&startAt=%22a%22", {"z"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path + "?" + c.query);
        const auto reply = backend.db("GET", c.path, {}, {}, c.query);
        ASSERT_EQ(reply.status, 200) << reply.text;
        // Only the selection is compared, since a set drops the order. The limits still test the
        // order, as they depend on which children come first or last.
        EXPECT_EQ(keysOf(reply.body), c.keys);
    }
    EXPECT_EQ(backend.db("GET", "/items", {}, {}, score + "&equalTo=10").body["f"], json({{"score", 10}}))
        << "a query hands back whole children";
    // A shallow read puts true in place of a child that has children of its own, but keeps a
    // leaf's value.
    EXPECT_EQ(backend.db("GET", "/items", {}, {}, "shallow=true").body["1"], true);
    EXPECT_EQ(backend.db("GET", "/values", {}, {}, "shallow=true").body,
              json({{"x", 3}, {"y", 1}, {"z", "s"}}));
}

TEST(DatabaseApiTest, BadQueriesAreRefusedWithTheHostedTexts)
{
    TestBackend backend(OpenRules);
    backend.db("PUT", "/items/k", {}, R"({"name":"n"})");
    backend.db("PUT", "/other/k", {}, "1");
    struct Case
    {
        std::string path;
        std::string query;
        std::string error; // "" only checks the status
    };
    // Refused are bounds or limits without orderBy, an order without its index, a number as key
    // bound, names or values that are not JSON (score and abc lack quotes), shallow together with
    // orderBy, and limits below 1.
    const std::vector<Case> cases = {
        {"/items", "limitToFirst=1", "orderBy must be defined when other query parameters are defined"},
        {"/items", "equalTo=%22n%22", "orderBy must be defined when other query parameters are defined"},
        {"/items", "orderBy=%22name%22",
         "Index not defined, add \".indexOn\": \"name\", for path \"/items\", to the rules"},
        {"/other", "orderBy=%22%24value%22",
         "Index not defined, add \".indexOn\": \".value\", for path \"/other\", to the rules"},
        {"/items", "orderBy=%22%24key%22&startAt=0", "Provided key index type is invalid, must be string"},
        {"/items", "orderBy=%22score%22&equalTo=abc", "Constraint index field must be a JSON primitive"},
        {"/items", "orderBy=score", ""},
        {"/items", "orderBy=%22%24key%22&shallow=true", ""},
        {"/items", "orderBy=%22score%22&limitToFirst=0", ""},
        {"/items", "orderBy=%22score%22&limitToLast=-1", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path + "?" + c.query);
        const auto reply = backend.db("GET", c.path, {}, {}, c.query);
        EXPECT_EQ(reply.status, 400);
        if (!c.error.empty()) {
            // The database answers with error as a plain string, unlike the nested object of the
            // accounts calls.
            EXPECT_EQ(reply.body["error"], c.error);
        } else {
            EXPECT_TRUE(TestBackend::hasErrorText(reply.body));
        }
    }
    EXPECT_EQ(backend.db("GET", "/other", {}, {}, "orderBy=%22%24key%22&equalTo=%22k%22").status, 200)
        << "$key needs no index";
}

TEST(DatabaseApiTest, ConditionalWritesUseTheETag)
{
    TestBackend backend(OpenRules);
    backend.db("PUT", "/counter", {}, R"({"a":1,"b":2})");
    const auto read = backend.db("GET", "/counter", {}, {}, {}, {{"X-Firebase-ETag", "true"}});
    // The tag is sent only as an answer to the X-Firebase-ETag header, so the read must ask for
    // it.
    const std::string tag = read.headers.find("ETag")->second;
    ASSERT_FALSE(tag.empty());
    backend.db("PUT", "/counter", {}, R"({"b":2,"a":1})");
    EXPECT_EQ(
        backend.db("GET", "/counter", {}, {}, {}, {{"X-Firebase-ETag", "true"}}).headers.find("ETag")->second,
        tag)
        << "the same value in another member order keeps its tag";

    EXPECT_EQ(backend.db("PUT", "/counter", {}, R"({"a":2})", {}, {{"if-match", tag}}).status, 200);
    // The write before it changed the value, so the same tag no longer matches and 99 must not be
    // stored.
    const auto stale = backend.db("PUT", "/counter", {}, R"({"a":99})", {}, {{"if-match", tag}});
    EXPECT_EQ(stale.status, 412);
    EXPECT_EQ(stale.body, json({{"a", 2}})) << "a refused write hands back the current value";
    // The refusal carries the current tag along with the current value, so a client can try again
    // without another read. The DELETE below does just that.
    const std::string fresh = stale.headers.find("ETag")->second;
    EXPECT_NE(fresh, tag);
    EXPECT_EQ(backend.db("DELETE", "/counter", {}, {}, {}, {{"if-match", tag}}).status, 412);
    EXPECT_EQ(backend.db("GET", "/counter").body, json({{"a", 2}}));
    EXPECT_EQ(backend.db("DELETE", "/counter", {}, {}, {}, {{"if-match", fresh}}).status, 200);
    EXPECT_EQ(backend.db("GET", "/counter").body, nullptr);
}

// Writes that arrive together are committed in one batch; each is still checked against the
// tree the writes before it left, so no two increments read the same counter.
TEST(DatabaseApiTest, RacingTransactionsLoseNoUpdate)
{
    TestBackend backend(OpenRules);
    backend.db("PUT", "/counter", {}, "0");
    constexpr int Clients = 8, Increments = 10;
    std::vector<std::thread> clients;
    for (int c = 0; c < Clients; ++c) {
        clients.emplace_back([&] {
            // Counts only accepted writes. After a 412 the loop reads value and tag anew and
            // computes the sum again; sending the old sum again would lose another client's
            // increment.
            for (int done = 0; done < Increments;) {
                const auto read = backend.db("GET", "/counter", {}, {}, {}, {{"X-Firebase-ETag", "true"}});
                const std::string tag = read.headers.find("ETag")->second;
                const auto write = backend.db("PUT", "/counter", {}, std::to_string(read.body.get<int>() + 1), {},
                                              {{"if-match", tag}});
                done += write.status == 200 ? 1 : 0;
            }
        });
    }
    for (auto &client : clients)
        client.join();
    // 8 clients with 10 increments each must give 80. A smaller number would mean that two writes
    // were accepted against the same value.
    EXPECT_EQ(backend.db("GET", "/counter").body, Clients * Increments);
}

// A client counts a write as done only when the answer echoes what it sent.
TEST(DatabaseApiTest, WritesAnswerWithWhatTheyWrote)
{
    TestBackend backend(OpenRules);
    backend.db("PUT", "/a", {}, R"({"x":1,"y":2})");
    struct Case
    {
        const char *method;
        std::string body;
        json answer;
    };
    // A PATCH is answered with the body as sent, nulls and path keys included, not with the merged
    // node. A DELETE answers null. The cases run in order on the same node.
    const std::vector<Case> cases = {
        {"PATCH", R"({"x":3,"y":null,"z/w":"v"})", json::parse(R"({"x":3,"y":null,"z/w":"v"})")},
        {"PUT", R"({"k":[1,2]})", json::parse(R"({"k":[1,2]})")},
        {"DELETE", "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        const auto reply = backend.db(c.method, "/a", {}, c.body);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, c.answer);
    }
}

TEST(DatabaseApiTest, PrintSilentAnswersWithoutBody)
{
    TestBackend backend(OpenRules);
    const auto reply = backend.db("PUT", "/x", {}, "1", "print=silent");
    EXPECT_EQ(reply.status, 204);
    EXPECT_TRUE(reply.text.empty());
    // The write has to happen all the same; only the answer is left out.
    EXPECT_EQ(backend.db("GET", "/x").body, 1);
}

TEST(DatabaseApiTest, DataOutlivesARestart)
{
    TestBackend backend(OpenRules);
    backend.db("PUT", "/a", {}, R"({"list":["x","y"],"n":1.5,"s":"\u00e9\u6f22 \"q\""})");
    backend.db("PATCH", "/", {}, R"({"a/n":null,"b/c":true})");
    // Written and then deleted, so that a removal which did not reach the disk would show after
    // the restart.
    backend.db("PUT", "/gone", {}, "1");
    backend.db("DELETE", "/gone");
    // Every escape a stored string can hold comes back as it went in.
    const json escapes = {{"quoted", "{\"q\":\"a\\\\b\"}\t/\r\n\b\f \u00e9 \\u0041 end\\"}, {"control", "\u0001\u001f"}};
    // The quoted text also holds a backslash followed by u0041 as six plain characters. Unescaping
    // once too often would turn them into the letter A.
    backend.db("PUT", "/escapes", {}, escapes.dump());
    const json before = backend.db("GET", "/").body;
    backend.restart();
    EXPECT_EQ(backend.db("GET", "/").body, before);
    json expected = json::parse(R"({"a":{"list":["x","y"],"s":"\u00e9\u6f22 \"q\""},"b":{"c":true}})");
    expected["escapes"] = escapes;
    // Two checks work together: the tree is the same after the restart as before, and what it was
    // before is right. Equal but wrong trees would pass the first alone.
    EXPECT_EQ(before, expected);
}

// The log is copied into the database beside the writers; under writes that never pause it
// must still start over rather than grow with everything written.
TEST(DatabaseApiTest, TheLogStaysBoundedUnderWritesThatNeverPause)
{
    TestBackend backend(OpenRules);
    // SQLite keeps its write-ahead log beside the database under the same name with -wal added.
    const auto log = backend.dataDir() / "database.sqlite-wal";
    constexpr int Writers = 8;
    constexpr int WritesEach = 300; // 72 MB in all, over twice the log's bound
    const std::string text = json(std::string(30000, 't')).dump();
    std::atomic<std::uintmax_t> largest{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&, w] {
            httplib::Client client("127.0.0.1", backend.port());
            for (int i = 0; i < WritesEach; ++i) {
                // Each writer reuses ten keys, so the tree never holds more than 80 texts, about
                // 2.4 MB. The size of the log thus comes from the writing, not from the amount of
                // data kept.
                const std::string path = "/load/w" + std::to_string(w) + "/k" + std::to_string(i % 10);
                const auto reply = client.Put(path + ".json?print=silent", text, "application/json");
                if (!reply || reply->status != 204)
                    ++failed;
                std::error_code error;
                // The overload with an error code does not throw when the file is missing. The
                // size returned then is meaningless, which is why the loop below tests error
                // first.
                const auto size = std::filesystem::file_size(log, error);
                // Raises the shared maximum without a lock. When another thread got in between,
                // the failed exchange loads its value into seen, and the loop ends once size is no
                // longer larger.
                for (auto seen = largest.load(); !error && size > seen && !largest.compare_exchange_weak(seen, size);)
                    ;
            }
        });
    }
    for (auto &writer : writers)
        writer.join();
    EXPECT_EQ(failed, 0);
    // 48 << 20 is 50,331,648 bytes. The texts written add up to 72,000,000, so a log that only
    // grew would exceed it.
    EXPECT_LT(largest, std::uintmax_t(48) << 20);
    // The last write of the last writer has i = 299, hence key k9.
    EXPECT_EQ(backend.db("GET", "/load/w7/k9").body, json(std::string(30000, 't')));
}

// Long texts (a backup's diagram text) stay in their rows and are read when asked for: every
// way of reading, writing over and checking them works as on short ones, across a restart.
TEST(DatabaseApiTest, LongTextsAreServedFromTheirRows)
{
    TestBackend backend(OpenRules);
    // The tail has quotes, a backslash, a non-ASCII letter and a line end, so long texts pass
    // through escaping as well as length. The fill letter tells the versions apart.
    const auto text = [](char fill) { return std::string(20000, fill) + "\"quoted\" \\ \u00e9\n"; };
    ASSERT_EQ(backend.db("PUT", "/a/text", {}, json(text('x')).dump()).status, 200);
    EXPECT_EQ(backend.db("GET", "/a/text").body, text('x'));
    ASSERT_EQ(backend.db("PATCH", "/a", {}, json{{"text", text('y')}, {"n", 1}}.dump()).status, 200);
    EXPECT_EQ(backend.db("GET", "/a").body, json({{"text", text('y')}, {"n", 1}}));
    EXPECT_EQ(backend.db("GET", "/", {}, {}, "shallow=true").body, json({{"a", true}}));
    EXPECT_TRUE(backend.db("GET", "/a", {}, {}, "shallow=true").body == json({{"text", text('y')}, {"n", 1}}))
        << "a leaf shows its value";

    const auto tagged = backend.db("GET", "/a/text", {}, {}, {}, {{"X-Firebase-ETag", "true"}});
    const std::string tag = tagged.headers.find("ETag")->second;
    // The tag must be computed from the long text itself: it matches while y is stored and no
    // longer once z is.
    EXPECT_EQ(backend.db("PUT", "/a/text", {}, json(text('z')).dump(), {}, {{"if-match", tag}}).status, 200);
    const auto stale = backend.db("PUT", "/a/text", {}, json(text('w')).dump(), {}, {{"if-match", tag}});
    EXPECT_EQ(stale.status, 412);
    EXPECT_EQ(stale.body, text('z'));

    backend.restart();
    EXPECT_EQ(backend.db("GET", "/").body, json({{"a", {{"text", text('z')}, {"n", 1}}}}));
    EXPECT_EQ(backend.db("DELETE", "/a/text").status, 200);
    EXPECT_EQ(backend.db("GET", "/a").body, json({{"n", 1}}));
}

// Readers of a long text being written over again and again always get one whole version.
TEST(DatabaseApiTest, ReadsOfALongTextBeingReplacedGetOneWholeVersion)
{
    TestBackend backend(OpenRules);
    // The versions differ in letter and in length, so a text cut short or mixed from both equals
    // neither.
    const std::string versions[] = {std::string(9000, 'a'), std::string(12000, 'b')};
    backend.db("PUT", "/big", {}, json(versions[0]).dump());
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i)
            backend.db("PUT", "/big", {}, json(versions[i % 2]).dump());
    });
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            for (int i = 0; i < 150; ++i) {
                const auto reply = backend.db("GET", "/big", {}, {}, {}, {{"X-Firebase-ETag", "true"}});
                // Adds 1 for a failed status as well as for a body that is neither version. The
                // readers only count, and the check follows once they are done.
                bad += reply.status == 200 && (reply.body == versions[0] || reply.body == versions[1]) ? 0 : 1;
            }
        });
    }
    for (auto &reader : readers)
        reader.join();
    // Set only after the readers have finished, so the writing goes on for as long as they read.
    stop = true;
    writer.join();
    EXPECT_EQ(bad, 0);
}

TEST(DatabaseApiTest, AFileOfTheOlderFormIsTakenOver)
{
    TestBackend backend(OpenRules);
    // The back end must let go of its file before it is removed and replaced.
    backend.stop();
    const std::string file = (backend.dataDir() / "database.sqlite").string();
    std::filesystem::remove(file);
    {
        // The block closes this connection before the back end opens the same file.
        SqliteDb older(file);
        // In this form a row holds a leaf's whole path and its value as JSON text, which is why
        // the string x is stored with its quotes.
        older.exec("CREATE TABLE tree (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
                   "INSERT INTO tree VALUES ('a/b', '\"x\"'), ('a/c', '2'), ('d', 'true');");
    }
    backend.start();
    EXPECT_EQ(backend.db("GET", "/").body, json::parse(R"({"a":{"b":"x","c":2},"d":true})"));
    EXPECT_EQ(backend.db("PUT", "/a/c", {}, "3").status, 200);
    // The second start finds a file already converted. It must be read as it is and keep the 3
    // written since the takeover.
    backend.restart();
    EXPECT_EQ(backend.db("GET", "/a").body, json::parse(R"({"b":"x","c":3})"));
    SqliteDb reader(file);
    auto schema = reader.prepare("SELECT sql FROM sqlite_master WHERE name = 'tree'");
    ASSERT_TRUE(schema.step());
    EXPECT_NE(schema.text(0).find("AUTOINCREMENT"), std::string::npos) << "moved to the current form";
}

} // namespace
} // namespace relmap::backend::test
