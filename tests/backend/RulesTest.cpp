/*
 * Tests access rules at two levels. The first tests send HTTP requests to a TestBackend with its
 * default rules and check that the app's own updates pass, while requests for other people's data
 * are refused and leave the stored data as it was. The later ones hand rule texts straight to
 * Rules, asking canRead and canWrite about trees built from JSON, or expecting a bad text to be
 * rejected. The small builders at the top produce the update bodies, so an allowed and a refused
 * request can differ in nothing but the user or the id.
 */
#include "TestBackend.h"

#include "backend/Rules.h"

#include <gtest/gtest.h>

namespace relmap::backend::test {
namespace {

using json = nlohmann::json;

// A complete summary entry. The tests vary only ID, which has to equal the key the entry is stored
// under, and UserId, which has to be the user who publishes it.
json summary(const std::string &id, const std::string &userId)
{
    return {{"ID", id},          {"ImageBase64", ""},
            {"Name", "n"},       {"Detail", ""},
            {"Link", ""},        {"Category", 1},
            {"DiagramJson", ""}, {"UpdateAt", "20260101120000000"},
            {"UserId", userId},  {"UserName", "u"},
            {"Language", 10},    {"OrderCategory", "General,20260101120000000"}};
}

// A backup or a publication as the client writes it: all nodes in one multi-path update.
std::string backup(const std::string &uid, const std::string &id)
{
    // Keys with slashes are paths from the root, so one PATCH carries all three nodes and they are
    // accepted or refused together.
    return json{{"users/" + uid + "/_user_name", "u"},
                {"users/" + uid + "/diagram_jsons/" + id, {{"Persons", json::array({{{"Name", "p"}}})}}},
                {"users/" + uid + "/diagram_summaries/" + id, summary(id, uid)}}
        .dump();
}

// The diagram and its summary share the id and travel in one update, because a diagram without its
// summary is refused. userId is free to differ from the sender, which is how the tests make a
// false claim of ownership.
std::string publication(const std::string &id, const std::string &userId)
{
    return json{{"global_diagram_jsons/" + id, {{"Persons", json::array({{{"Name", "p"}}})}}},
                {"global_diagram_summaries/" + id, summary(id, userId)}}
        .dump();
}

// An update body with one more path set to null.
std::string withExtra(const std::string &update, const std::string &path)
{
    // Null deletes in a multi-path update, so this slips the deletion of one more node in beside
    // paths the sender may write.
    json body = json::parse(update);
    body[path] = nullptr;
    return body.dump();
}

// Names both nodes, because deleting a publication means removing the diagram and its summary in
// the same update.
std::string removal(const std::string &id)
{
    return json{{"global_diagram_jsons/" + id, nullptr}, {"global_diagram_summaries/" + id, nullptr}}.dump();
}

TEST(RulesTest, ShippedRulesAllowTheAppsOwnRequests)
{
    TestBackend backend;
    const auto ann = backend.signUp("ann@example.com");
    ASSERT_EQ(backend.db("PATCH", "/", ann.idToken, backup(ann.uid, "d1")).status, 200);
    ASSERT_EQ(backend.db("PATCH", "/", ann.idToken, publication("p1", ann.uid)).status, 200);
    EXPECT_EQ(backend.db("PATCH", "/", ann.idToken, publication("p1", ann.uid)).status, 200)
        << "republishing";

    // Rules have to allow the query as well as the read: ordering by UpdateAt needs an index on
    // it.
    const auto list = backend.db("GET", "/users/" + ann.uid + "/diagram_summaries", ann.idToken, {},
                                 "orderBy=%22UpdateAt%22");
    EXPECT_EQ(list.status, 200) << list.text;
    EXPECT_EQ(list.body["d1"]["UserId"], ann.uid);
    EXPECT_EQ(
        backend.db("GET", "/users/" + ann.uid + "/diagram_jsons/d1", ann.idToken).body["Persons"][0]["Name"],
        "p");
    // No token is sent, since the gallery is open to signed-out visitors. The empty string as
    // lower bound takes in every entry whose UpdateAt is a string.
    const auto gallery =
        backend.db("GET", "/global_diagram_summaries", {}, {}, "orderBy=%22UpdateAt%22&startAt=%22%22");
    EXPECT_EQ(gallery.status, 200) << gallery.text;
    EXPECT_TRUE(gallery.body.contains("p1"));
    EXPECT_EQ(backend.db("GET", "/global_diagram_jsons/p1").status, 200);

    EXPECT_EQ(backend.db("PATCH", "/", ann.idToken, removal("p1")).status, 200);
    EXPECT_EQ(backend.db("GET", "/global_diagram_summaries/p1").body, nullptr);
    // The same kind of update sent to a deeper path, where the keys count from /users/<uid> and
    // not from the root.
    EXPECT_EQ(backend
                  .db("PATCH", "/users/" + ann.uid, ann.idToken,
                      R"({"diagram_jsons/d1":null,"diagram_summaries/d1":null})")
                  .status,
              200);
    // Only the name is left: with their last entries gone, diagram_jsons and diagram_summaries
    // vanish as well.
    EXPECT_EQ(backend.db("GET", "/users/" + ann.uid, ann.idToken).body, json({{"_user_name", "u"}}));
}

TEST(RulesTest, AttacksAreRefusedAndChangeNothing)
{
    TestBackend backend;
    const auto ann = backend.signUp("ann@example.com");
    const auto bob = backend.signUp("bob@example.com");
    ASSERT_EQ(backend.db("PATCH", "/", ann.idToken, backup(ann.uid, "d1")).status, 200);
    ASSERT_EQ(backend.db("PATCH", "/", ann.idToken, publication("p1", ann.uid)).status, 200);
    // Both snapshots are taken through reads that are allowed, and are compared again after all
    // the refused requests have run.
    const json before = backend.db("GET", "/users/" + ann.uid, ann.idToken).body;
    const json galleryBefore = backend.db("GET", "/global_diagram_summaries").body;

    const std::string annBackup = "/users/" + ann.uid + "/diagram_jsons/d1";
    struct Attack
    {
        const char *name;
        std::string method;
        std::string path;
        std::string token;
        std::string body;
        httplib::Headers headers = {};
    };
    // An empty token means signed out. Several rows use valid tokens and well-formed bodies, so
    // that only ownership can refuse them: bob sends p1 once under his own UserId and once under
    // ann's, and neither may replace her entry. Others touch just one half of a publication, which
    // would leave a diagram without a summary or the reverse. One row is ann herself, who may not
    // drop the owner from her own entry.
    const std::vector<Attack> attacks = {
        {"read another user's backups", "GET", "/users/" + ann.uid, bob.idToken, {}},
        {"read another user's backup", "GET", annBackup, bob.idToken, {}},
        {"read backups signed out", "GET", "/users/" + ann.uid, {}, {}},
        {"list every user", "GET", "/users", bob.idToken, {}},
        {"read the whole tree", "GET", "/", bob.idToken, {}},
        {"overwrite another user's backup", "PUT", annBackup, bob.idToken, R"({"x":1})"},
        {"delete another user's backup", "DELETE", annBackup, bob.idToken, {}},
        {"rename another user", "PUT", "/users/" + ann.uid + "/_user_name", bob.idToken, R"("bob")"},
        {"publish signed out", "PATCH", "/", {}, publication("p2", bob.uid)},
        {"publish with a false UserId", "PATCH", "/", bob.idToken, publication("p3", ann.uid)},
        {"replace someone else's publication", "PATCH", "/", bob.idToken, publication("p1", bob.uid)},
        {"replace it keeping its UserId", "PATCH", "/", bob.idToken, publication("p1", ann.uid)},
        {"take over its summary", "PUT", "/global_diagram_summaries/p1/UserId", bob.idToken,
         json(bob.uid).dump()},
        {"overwrite its diagram", "PUT", "/global_diagram_jsons/p1", bob.idToken,
         R"({"Persons":[{"Name":"x"}]})"},
        {"delete someone else's publication", "PATCH", "/", bob.idToken, removal("p1")},
        {"delete only its summary", "DELETE", "/global_diagram_summaries/p1", bob.idToken, {}},
        {"delete only its diagram", "DELETE", "/global_diagram_jsons/p1", bob.idToken, {}},
        {"replace the whole gallery", "PUT", "/global_diagram_summaries", bob.idToken, "{}"},
        {"a diagram without a summary", "PUT", "/global_diagram_jsons/p4", bob.idToken,
         R"({"Persons":[{"Name":"x"}]})"},
        {"a summary whose ID is not its key", "PUT", "/global_diagram_summaries/p5", bob.idToken,
         summary("other", bob.uid).dump()},
        {"strip the owner from one's own entry",
         "DELETE",
         "/global_diagram_summaries/p1/UserId",
         ann.idToken,
         {}},
        {"own backup smuggled with another's", "PATCH", "/", bob.idToken,
         withExtra(backup(bob.uid, "b1"), "users/" + ann.uid + "/diagram_jsons/d1")},
        {"a forged token",
         "GET",
         "/users/" + ann.uid,
         bob.idToken.substr(0, bob.idToken.size() - 2) + "AA",
         {}},
    };
    for (const auto &attack : attacks) {
        SCOPED_TRACE(attack.name);
        const auto reply =
            backend.db(attack.method, attack.path, attack.token, attack.body, {}, attack.headers);
        // A refusal is 401 for signed-in users too, not only for a missing or broken token.
        EXPECT_EQ(reply.status, 401) << reply.text;
        EXPECT_EQ(reply.text.find("Persons"), std::string::npos) << "the answer showed stored data";
        EXPECT_TRUE(TestBackend::hasErrorText(reply.body));
    }
    // The status alone would not show a write that happened before the refusal, so the stored data
    // is compared too.
    EXPECT_EQ(backend.db("GET", "/users/" + ann.uid, ann.idToken).body, before);
    EXPECT_EQ(backend.db("GET", "/global_diagram_summaries").body, galleryBefore);
    // Bob's own part of the mixed update would be allowed by itself, so finding nothing here shows
    // that one forbidden path stops the whole update.
    EXPECT_EQ(backend.db("GET", "/users/" + bob.uid, bob.idToken).body, nullptr)
        << "the refused update wrote part of itself";

    // 3601 seconds in milliseconds, one second more than an hour. The same token read the same
    // node successfully just above, so only its age can be the reason for the refusal.
    backend.advance(3601 * 1000);
    EXPECT_EQ(backend.db("GET", "/users/" + ann.uid, ann.idToken).status, 401) << "an expired token";
}

// One question put to the rules. before and after are whole trees as JSON text, not the value at
// path, and after counts only for writes. An empty path is the root, and a null auth is a user who
// is not signed in.
struct RuleCase
{
    const char *name;
    bool write;
    std::string path;
    json auth;
    std::string before;
    std::string after;
    json query;
    bool allowed;
};

TEST(RulesTest, CascadeValidationAndVariables)
{
    std::string error;
    // The raw string needs its own delimiter because the rules contain a closing parenthesis
    // followed by a quote. Each branch isolates one mechanism: a tests grants passed down to
    // children, c a $variable with a named sibling and nested .validate rules, q the query
    // variables, and t the remaining ones.
    const auto rules = Rules::fromText(R"R({"rules": {
        "a": {".read": true, ".write": "auth != null", "b": {".read": false, ".write": false}},
        "c": {
            "special": {".read": false},
            "$x": {".read": "$x === auth.uid", ".write": "auth.uid === $x",
                   ".validate": "newData.hasChildren(['n'])",
                   "n": {".validate": "newData.isNumber() && newData.val() < 10"},
                   "s": {".validate": "newData.isString() && newData.val().length <= 3 && newData.val().beginsWith('a')"}}
        },
        "q": {".read": "query.orderByChild === 'o' && query.equalTo === auth.uid"},
        "t": {".write": "now > 0 && !data.exists() && root.child('a/flag').val() === true"}
    }})R",
                                       error);
    // Stops the test here on a parse error, because the loop below dereferences rules.
    ASSERT_TRUE(rules) << error;
    const json u1 = {{"uid", "u1"}};
    // Grants only add up on the way down: a grants the read, so the false on a/b changes nothing.
    // Validation works the other way and each rule must hold: "bcd" is short enough but does not
    // begin with a, and 50 is not below 10. Deleting c/u1 as a whole skips .validate, yet deleting
    // only its n leaves {"m":2}, which fails the parent's demand for n. The second write to t is
    // refused because data already exists there.
    const std::vector<RuleCase> cases = {
        {"a parent's grant covers its children", false, "a/b", nullptr, "{}", "{}", nullptr, true},
        {"a child's false cannot take it back", true, "a/b", u1, "{}", R"({"a":{"b":1}})", nullptr, true},
        {"no grant at or above", false, "", u1, "{}", "{}", nullptr, false},
        {"children's grants do not open the parent", false, "c", u1, "{}", "{}", nullptr, false},
        {"$variable matches the own key", false, "c/u1", u1, "{}", "{}", nullptr, true},
        {"$variable refuses another key", false, "c/u2", u1, "{}", "{}", nullptr, false},
        {"a named sibling wins over the $variable", false, "c/special", json{{"uid", "special"}}, "{}", "{}",
         nullptr, false},
        {"auth null denies", false, "c/u1", nullptr, "{}", "{}", nullptr, false},
        {"valid write", true, "c/u1", u1, "{}", R"({"c":{"u1":{"n":5,"s":"ab"}}})", nullptr, true},
        {"child .validate fails", true, "c/u1", u1, "{}", R"({"c":{"u1":{"n":50}}})", nullptr, false},
        {"string rule fails", true, "c/u1", u1, "{}", R"({"c":{"u1":{"n":1,"s":"bcd"}}})", nullptr, false},
        {"parent .validate fails", true, "c/u1", u1, "{}", R"({"c":{"u1":{"m":1}}})", nullptr, false},
        {"deleting skips .validate", true, "c/u1", u1, R"({"c":{"u1":{"n":1}}})", "{}", nullptr, true},
        {"a parent validates its merged new value", true, "c/u1/n", u1, R"({"c":{"u1":{"n":1,"m":2}}})",
         R"({"c":{"u1":{"m":2}}})", nullptr, false},
        {"query rule with its query", false, "q", u1, "{}", "{}",
         json{{"orderByChild", "o"}, {"equalTo", "u1"}}, true},
        {"query rule without it", false, "q", u1, "{}", "{}", json::object(), false},
        {"root, data and now", true, "t", u1, R"({"a":{"flag":true}})", R"({"a":{"flag":true},"t":1})",
         nullptr, true},
        {"data exists", true, "t", u1, R"({"a":{"flag":true},"t":1})", R"({"a":{"flag":true},"t":2})",
         nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RuleContext context;
        context.auth = c.auth;
        context.query = c.query;
        context.root = TreeNode::fromJson(json::parse(c.before));
        // For a read nothing changes, so the new tree is the old one and the case's after text is
        // ignored.
        context.newRoot = c.write ? TreeNode::fromJson(json::parse(c.after)) : context.root;
        // Fixed, so results do not depend on the real clock, and above 0 as the rule on t
        // requires.
        context.now = 1;
        const auto path = *TreePath::parse(c.path);
        EXPECT_EQ(c.write ? rules->canWrite(path, context) : rules->canRead(path, context), c.allowed);
    }
}

TEST(RulesTest, BadRuleFilesAreRejected)
{
    // Each text breaks one thing: an unfinished expression, an unknown dotted key, rules that are
    // not an object, two $variables side by side, where either would match any key, a number as a
    // rule, and text that is not JSON.
    for (const char *text :
         {R"({"rules": {".read": "auth.uid ==="}})", R"({"rules": {"a": {".frob": true}}})",
          R"({"rules": 1})", R"({"rules": {"$a": {}, "$b": {}}})", R"({"rules": {".read": 3}})",
          "not json"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(Rules::fromText(text, error));
        // A rejection must also say why, so an empty message counts as a failure.
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace relmap::backend::test
