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

std::string errorOf(const TestBackend::Reply &reply)
{
    return reply.body.is_object() && reply.body.contains("error") && reply.body["error"].is_object()
               ? reply.body["error"].value("message", "")
               : "";
}

// Each limit lets its number of attempts through, then answers as the hosted service does,
// and lets the client in again once the window has passed. Clients are told apart by the
// address the trusted proxy in front names.
TEST(BackendLimitsTest, EachLimitIsHitAndLiftsWithItsWindow)
{
    TestBackend backend;
    backend.signUp("ann@example.com");
    for (int i = 0; i < 8; ++i)
        backend.signUp("user" + std::to_string(i) + "@example.com");
    auto &options = backend.options();
    options.signUpsPerAddress = 3;
    options.mailsPerAddress = 2;
    options.signInAttempts = 3;
    options.signInAttemptsPerAddress = 5;
    options.trustedProxies = {"127.0.0.1"};
    backend.restart();
    int serial = 0;
    const auto call = [&](const std::string &operation, const json &body, const std::string &client) {
        return backend.request("POST",
                               "/identitytoolkit.googleapis.com/v1/accounts:" + operation + "?key=local-key",
                               body.dump(), {{"X-Forwarded-For", "203.0.113.9, " + client}});
    };
    struct Case
    {
        const char *name;
        int allowed;
        std::function<TestBackend::Reply()> attempt;
        std::string refusal;
        std::int64_t windowMs;
    };
    const std::vector<Case> cases = {
        {"sign-ups from one address", 3,
         [&] {
             return call("signUp", {{"email", "new" + std::to_string(++serial) + "@example.com"}, {"password", "secret1"}},
                         "198.51.100.1");
         },
         "TOO_MANY_ATTEMPTS_TRY_LATER", options.limitWindowMs},
        {"reset mails to an account", 2,
         [&] { return call("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "ann@example.com"}}, "198.51.100.2"); },
         "RESET_PASSWORD_EXCEED_LIMIT", options.limitWindowMs},
        {"reset mails to an address without an account, answered alike", 2,
         [&] { return call("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "nobody@example.com"}}, "198.51.100.3"); },
         "RESET_PASSWORD_EXCEED_LIMIT", options.limitWindowMs},
        {"verification mails", 2,
         [&] {
             const std::string token = backend.signIn("user7@example.com").idToken; // fresh after the windows
             return call("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", token}}, "198.51.100.4");
         },
         "TOO_MANY_ATTEMPTS_TRY_LATER", options.limitWindowMs},
        {"wrong passwords for one account from one address", 3,
         [&] { return call("signInWithPassword", {{"email", "user0@example.com"}, {"password", "guess"}}, "198.51.100.5"); },
         "TOO_MANY_ATTEMPTS_TRY_LATER", options.signInWindowMs},
        {"one password sprayed over many accounts from one address", 5,
         [&] {
             return call("signInWithPassword",
                         {{"email", "user" + std::to_string(++serial % 8) + "@example.com"}, {"password", "guess"}},
                         "198.51.100.6");
         },
         "TOO_MANY_ATTEMPTS_TRY_LATER", options.signInWindowMs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.allowed; ++i) {
            const auto reply = c.attempt();
            EXPECT_FALSE(errorOf(reply).starts_with(c.refusal)) << i << ": " << reply.text;
        }
        EXPECT_TRUE(errorOf(c.attempt()).starts_with(c.refusal));
        backend.advance(c.windowMs);
        const auto later = c.attempt();
        EXPECT_FALSE(errorOf(later).starts_with(c.refusal)) << later.text;
    }

    // The guesser is slowed down; the owner signing in from home is not.
    for (int i = 0; i < 4; ++i)
        call("signInWithPassword", {{"email", "user1@example.com"}, {"password", "guess"}}, "198.51.100.7");
    EXPECT_TRUE(errorOf(call("signInWithPassword", {{"email", "user1@example.com"}, {"password", "secret1"}},
                             "198.51.100.7"))
                    .starts_with("TOO_MANY_ATTEMPTS_TRY_LATER"));
    EXPECT_EQ(call("signInWithPassword", {{"email", "user1@example.com"}, {"password", "secret1"}}, "192.0.2.44").status,
              200);
}

TEST(BackendLimitsTest, AUserCannotStoreBeyondTheQuota)
{
    TestBackend backend;
    backend.options().quotaBytes = 4000;
    backend.restart();
    const auto ann = backend.signUp("ann@example.com");
    const auto bob = backend.signUp("bob@example.com");
    const auto backup = [](int bytes) { return json{{"Name", std::string(std::size_t(bytes), 'x')}}.dump(); };
    const std::string home = "/users/" + ann.uid + "/diagram_jsons/";

    EXPECT_EQ(backend.db("PUT", home + "d1", ann.idToken, backup(1500)).status, 200);
    EXPECT_EQ(backend.db("PUT", home + "d2", ann.idToken, backup(1500)).status, 200);
    const auto full = backend.db("PUT", home + "d3", ann.idToken, backup(1500));
    EXPECT_EQ(full.status, 507);
    EXPECT_NE(full.body.value("error", "").find("quota"), std::string::npos) << full.text;
    EXPECT_EQ(backend.db("GET", home + "d3", ann.idToken).body, nullptr) << "nothing of it was kept";

    // What a user publishes counts too.
    const json publication = {{"global_diagram_summaries/g1", {{"ID", "g1"}, {"UserId", ann.uid}, {"Name", "n"}}},
                              {"global_diagram_jsons/g1", std::string(1500, 'y')}};
    EXPECT_EQ(backend.db("PATCH", "", ann.idToken, publication.dump()).status, 507);
    EXPECT_EQ(backend.db("PUT", "/users/" + bob.uid + "/diagram_jsons/d1", bob.idToken, backup(1500)).status, 200)
        << "another user's room is their own";

    // Over the quota after it was lowered, a user may still delete and shrink, not grow.
    backend.options().quotaBytes = 1000;
    backend.restart();
    EXPECT_EQ(backend.db("PUT", home + "d1", ann.idToken, backup(1600)).status, 507);
    EXPECT_EQ(backend.db("PUT", home + "d1", ann.idToken, backup(100)).status, 200);
    EXPECT_EQ(backend.db("DELETE", home + "d2", ann.idToken).status, 200);
}

} // namespace
} // namespace relmap::backend::test
