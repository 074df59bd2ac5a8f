/*
 * Sends malformed, oversized and too deeply nested requests to a running TestBackend and checks
 * that they get a definite status with an error in the form of their endpoint. The rules allow
 * reading and writing everywhere, so a refusal comes from the limit under test and not from a
 * missing permission. The first two tests also write valid data and read it back at the end, to
 * show that refused writes changed nothing.
 */
#include "TestBackend.h"

#include <gtest/gtest.h>

namespace relmap::backend::test {
namespace {

using json = nlohmann::json;

const std::string OpenRules = R"({"rules": {".read": true, ".write": true}})";

// nested(2) gives {"k":{"k":1}}: one object per level, with a number innermost.
std::string nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "{\"k\":";
    text += "1";
    text += std::string(std::size_t(levels), '}');
    return text;
}

TEST(BackendLimitsTest, BadKeysAndPathsAreRefused)
{
    TestBackend backend(OpenRules);
    struct Case
    {
        const char *name;
        std::string path;
        std::string body;
        int status;
    };
    // The path counts as a level: /a plus nested(31) makes 32 and is stored, nested(32) makes 33
    // and is refused. The last row opens 200000 arrays and never closes them.
    const std::vector<Case> cases = {
        {"dot in the path", "/a.b", "1", 400},
        {"dollar", "/a%24b", "1", 400},
        {"hash", "/a%23b", "1", 400},
        {"bracket", "/a%5Bb", "1", 400},
        {"control character", "/a%01b", "1", 400},
        {"not UTF-8", "/%FF%FE", "1", 400},
        {"key of 769 bytes", "/" + std::string(769, 'k'), "1", 400},
        {"key of 768 bytes", "/" + std::string(768, 'k'), "1", 200},
        {"slash in a body key", "/a", R"({"x/y":1})", 400},
        {"empty body key", "/a", R"({"":1})", 400},
        {"dot in a body key", "/a", R"({".priority":1})", 400},
        {"not JSON", "/a", "{nope", 400},
        {"empty body", "/a", "", 400},
        {"32 levels with the path", "/a", nested(31), 200},
        {"33 levels with the path", "/a", nested(32), 400},
        {"hostile nesting", "/a", std::string(200000, '['), 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = backend.db("PUT", c.path, {}, c.body);
        EXPECT_EQ(reply.status, c.status) << reply.text.substr(0, 200);
        if (c.status == 400) {
            EXPECT_TRUE(TestBackend::hasErrorText(reply.body));
        }
    }
    EXPECT_EQ(backend.db("GET", "/a").body, json::parse(nested(31)))
        << "refused writes left the last good value";
}

TEST(BackendLimitsTest, OversizedAndDeepBodiesGetClearErrors)
{
    TestBackend backend(OpenRules);
    backend.options().maxBodyBytes = 64 * 1024;
    // Restarted after the option is set, so that the limit of 65536 bytes is in force; big is
    // 102402 bytes with its quotes.
    backend.restart();
    backend.db("PUT", "/keep", {}, "1");
    const std::string big = json(std::string(100 * 1024, 'x')).dump();

    const auto dbReply = backend.db("PUT", "/keep", {}, big);
    EXPECT_EQ(dbReply.status, 413);
    EXPECT_TRUE(TestBackend::hasErrorText(dbReply.body));
    const auto authReply =
        backend.request("POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=local-key", big);
    EXPECT_EQ(authReply.status, 413);
    EXPECT_TRUE(authReply.body["error"]["message"].is_string());

    // 40000 bytes stay below the size limit, so the depth gets the refusal: 400, not 413.
    const auto deep =
        backend.request("POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=local-key",
                        std::string(20000, '[') + std::string(20000, ']'));
    EXPECT_EQ(deep.status, 400);
    EXPECT_TRUE(
        deep.body["error"]["message"].get<std::string>().starts_with("Invalid JSON payload received."));
    EXPECT_EQ(backend.db("GET", "/keep").body, 1);
    EXPECT_EQ(backend.request("GET", "/health").status, 200);
}

TEST(BackendLimitsTest, UnknownPathsAnswerInTheirProtocolsForm)
{
    TestBackend backend(OpenRules);
    const auto auth =
        backend.request("POST", "/identitytoolkit.googleapis.com/v2/nothing?key=local-key", "{}");
    // The account path answers with an error object holding the code, the other path with an error
    // text.
    EXPECT_EQ(auth.status, 404);
    EXPECT_EQ(auth.body["error"]["code"], 404);
    const auto other = backend.request("GET", "/nothing-here");
    EXPECT_EQ(other.status, 404);
    EXPECT_TRUE(TestBackend::hasErrorText(other.body));
}

} // namespace
} // namespace relmap::backend::test
