/*
 * Checks what a relmap back end refuses or keeps private: mailed codes, file modes, foreign Host
 * and Origin headers, and the warnings given for exposed settings. Three of the tests run a
 * TestBackend and talk to it over HTTP, while the last only fills a BackendOptions and reads its
 * warnings. Where a test changes options(), it calls restart() afterwards and sends its requests
 * only then. Time is moved with advance(), in milliseconds, so that codes expire without waiting.
 */
#include "TestBackend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace relmap::backend::test {
namespace {

using json = nlohmann::json;

// Reads the nested form {"error": {"message": ...}}. A body that is no object, or whose error is a
// plain string, gives "", so a comparison with an expected text fails instead of throwing.
std::string errorOf(const TestBackend::Reply &reply)
{
    return reply.body.is_object() && reply.body.contains("error") && reply.body["error"].is_object()
               ? reply.body["error"].value("message", "")
               : "";
}

// Keeps only the permission bits. The struct starts zeroed, so a path that stat cannot read gives
// 0, which matches neither 0700 nor 0600 and fails the check.
unsigned modeOf(const std::filesystem::path &path)
{
    struct stat info{};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// The attack that took over accounts: ask for a reset mail for someone else's address and read
// its code over HTTP. Started as in production, the listing does not exist and the mail is only
// in a folder no one else on the machine can open.
TEST(BackendSafetyTest, WithoutTheDevelopmentFlagMailCodesStayPrivate)
{
    TestBackend backend;
    backend.options().development = false;
    backend.restart();
    backend.signUp("ann@example.com");
    ASSERT_EQ(backend.accounts("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "ann@example.com"}})
                  .status,
              200);
    for (const char *path : {"/emulator/v1/projects/relmap-local/oobCodes", "/emulator/v1/projects/relmap-local/config"})
        EXPECT_EQ(backend.request("GET", path).status, 404) << path;
    // Neither the listing nor the helper that looks codes up may yield the code, although the mail
    // request above was answered with 200.
    EXPECT_TRUE(backend.codeFor("ann@example.com", "PASSWORD_RESET").empty());

    backend.db("PUT", "/users/x", {}, "1");
    // The mail must really have been written, or the walk below would pass without having looked
    // at a mail file.
    ASSERT_FALSE(std::filesystem::is_empty(backend.dataDir() / "outbox"));
    for (const auto &entry : std::filesystem::recursive_directory_iterator(backend.dataDir())) {
        if (entry.path().filename() == "test-rules.json")
            continue; // the test's own
        SCOPED_TRACE(entry.path().string());
        // The leading 0 makes these octal: folders must be open to their owner alone (0700), files
        // readable and writable by the owner alone (0600).
        EXPECT_EQ(modeOf(entry.path()), entry.is_directory() ? 0700u : 0600u);
    }
    // The recursive iterator yields what is inside the folder but not the folder itself, so the
    // top one is checked apart.
    EXPECT_EQ(modeOf(backend.dataDir()), 0700u);
}

TEST(BackendSafetyTest, ResetCodesAreSingleUseAndEarlierOnesDie)
{
    TestBackend backend;
    backend.signUp("ann@example.com");
    // Gives the reset codes in the order of the listing, leaving out codes of other request types.
    // The test takes the later entry as the later mail.
    const auto resetCodes = [&] {
        std::vector<std::string> codes;
        const auto listing = backend.request("GET", "/emulator/v1/projects/relmap-local/oobCodes");
        for (const auto &entry : listing.body["oobCodes"]) {
            if (entry["requestType"] == "PASSWORD_RESET")
                codes.push_back(entry["oobCode"]);
        }
        return codes;
    };
    const auto sendReset = [&] {
        backend.accounts("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "ann@example.com"}});
        backend.advance(1000);
    };
    const auto reset = [&](const std::string &code, const std::string &password) {
        return backend.accounts("resetPassword", {{"oobCode", code}, {"newPassword", password}});
    };
    sendReset();
    sendReset();
    const auto codes = resetCodes();
    ASSERT_EQ(codes.size(), 2u);
    // The second code is spent first on purpose: codes[0] was never used, so its refusal two lines
    // on can only come from the use of codes[1].
    EXPECT_EQ(reset(codes[1], "secret2").status, 200);
    EXPECT_EQ(errorOf(reset(codes[1], "secret3")), "INVALID_OOB_CODE") << "used once";
    EXPECT_EQ(errorOf(reset(codes[0], "secret4")), "INVALID_OOB_CODE") << "an earlier code died with it";

    // A password changed in the app kills the codes mailed before.
    sendReset();
    const std::string pending = resetCodes().at(0);
    // Signing in with secret2 shows that the one accepted reset took effect and that the refused
    // secret3 and secret4 did not replace it.
    const auto ann = backend.signIn("ann@example.com", "secret2");
    ASSERT_EQ(backend.accounts("update", {{"idToken", ann.idToken}, {"password", "secret5"}}).status, 200);
    EXPECT_EQ(errorOf(reset(pending, "secret6")), "INVALID_OOB_CODE");

    // A code lives an hour.
    sendReset();
    const std::string fresh = resetCodes().at(0);
    backend.advance(59 * 60 * 1000);
    // Without newPassword the code is only looked at, not used up. That is why the next attempt
    // fails as expired and not as invalid.
    EXPECT_EQ(backend.accounts("resetPassword", {{"oobCode", fresh}}).status, 200) << "still alive";
    // 59 and 2 minutes, with the second added by sendReset, make 61 minutes and 1 second, just
    // past the hour.
    backend.advance(2 * 60 * 1000);
    EXPECT_EQ(errorOf(reset(fresh, "secret7")), "EXPIRED_OOB_CODE");
    // The password is still the one set in the app, so neither secret6 nor secret7 was stored by a
    // refused reset.
    EXPECT_EQ(backend.signIn("ann@example.com", "secret5").uid, ann.uid);
}

// A web page must not reach the back end: not by CORS from an origin not named in the
// settings, and not by a name of its own resolving to loopback (DNS rebinding).
TEST(BackendSafetyTest, ForeignHostsAndOriginsAreRefused)
{
    TestBackend backend;
    backend.options().corsOrigins = {"https://app.example.org"};
    backend.options().publicUrl = "https://relmap.example.org/base";
    backend.restart();
    // Read after the restart, so that the Host headers below name the port now listened on.
    const std::string port = std::to_string(backend.port());
    struct Case
    {
        const char *method;
        httplib::Headers headers;
        int status;
        std::string allowOrigin; // Access-Control-Allow-Origin expected, "" for none
    };
    const std::vector<Case> cases = {
        {"GET", {}, 200, ""},
        {"GET", {{"Host", "localhost:" + port}}, 200, ""},
        {"GET", {{"Host", "[::1]:" + port}}, 200, ""},
        {"GET", {{"Host", "RELMAP.example.org"}}, 200, ""},
        {"GET", {{"Host", "rebound.attacker.example:" + port}}, 403, ""},
        {"GET", {{"Host", "127.0.0.1.attacker.example"}}, 403, ""},
        {"GET", {{"Origin", "https://attacker.example"}}, 403, ""},
        {"OPTIONS", {{"Origin", "https://attacker.example"}, {"Access-Control-Request-Method", "PUT"}}, 403, ""},
        {"GET", {{"Origin", "https://app.example.org"}}, 200, "https://app.example.org"},
        {"OPTIONS",
         {{"Origin", "https://app.example.org"}, {"Access-Control-Request-Method", "PUT"}},
         204,
         "https://app.example.org"},
    };
    for (const auto &c : cases) {
        // Headers are sorted by name, so for the OPTIONS cases the trace shows the requested
        // method PUT, not the origin.
        SCOPED_TRACE(std::string(c.method) + " " + (c.headers.empty() ? "" : c.headers.begin()->second));
        // The connection goes to the loopback address whatever Host says; only the header differs
        // between cases.
        httplib::Client client("127.0.0.1", backend.port());
        const auto reply = std::string_view(c.method) == "GET" ? client.Get("/health", c.headers)
                                                               : client.Options("/health", c.headers);
        // The result is empty when no answer arrived, and must not be dereferenced then.
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status) << reply->body;
        EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Origin"), c.allowOrigin);
    }
    const auto refused = backend.request("POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=local-key",
                                         R"({"email":"eve@example.com","password":"secret1"})",
                                         {{"Origin", "https://attacker.example"}});
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(errorOf(refused), "Origin not allowed") << "in the accounts API's own error form";
}

TEST(BackendSafetyTest, UnsafeListeningIsWarnedOf)
{
    struct Case
    {
        const char *host;
        const char *publicUrl;
        const char *smtpUrl;
        bool development;
        std::vector<std::string> warned; // a word of each warning, in order
    };
    const std::vector<Case> cases = {
        {"127.0.0.1", "", "", false, {}},
        {"localhost", "", "", false, {}},
        {"::1", "", "", false, {}},
        {"127.0.0.1", "", "", true, {"--development"}},
        {"0.0.0.0", "", "", false, {"--public-url", "--smtp-url"}},
        {"0.0.0.0", "http://relmap.example.org", "smtp://mail", false, {"--public-url"}},
        {"192.168.1.5", "https://relmap.example.org", "", false, {"--smtp-url"}},
        {"0.0.0.0", "https://relmap.example.org", "smtps://mail", false, {}},
        {"0.0.0.0", "https://relmap.example.org", "smtps://mail", true, {"--development"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.publicUrl + " " + c.smtpUrl);
        BackendOptions options;
        options.host = c.host;
        options.publicUrl = c.publicUrl;
        options.smtpUrl = c.smtpUrl;
        options.development = c.development;
        const auto warnings = options.warnings();
        // The sizes must agree before the loop uses one index for both vectors.
        ASSERT_EQ(warnings.size(), c.warned.size());
        for (std::size_t i = 0; i < warnings.size(); ++i)
            EXPECT_NE(warnings[i].find(c.warned[i]), std::string::npos) << warnings[i];
    }
}

} // namespace
} // namespace relmap::backend::test
