/*
 * Checks the HTML pages and pictures that the back end serves under /p/ for published diagram
 * summaries. The tests sign up an account, write summaries below /global_diagram_summaries with
 * its token, and then fetch the pages without one. What a user typed must come back escaped,
 * pictures must be real PNGs, and the gallery must list the newest first. Pages are compared as
 * raw text, so the expected strings have to match the markup exactly.
 */
#include "TestBackend.h"

#include <gtest/gtest.h>
#include <sodium.h>

namespace relmap::backend::test {
namespace {

using json = nlohmann::json;

// A 1 x 1 PNG.
const std::string kPng = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";

// The author's name contains markup on purpose, so that a page made from such a record also has to
// escape that field.
json summary(const std::string &id, const std::string &uid, const std::string &name, const std::string &updateAt)
{
    return {{"ID", id}, {"UserId", uid}, {"Name", name}, {"UserName", "Ann <b>Lee</b>"}, {"UpdateAt", updateAt}};
}

// Stores the summary under its own ID, with the account's token. A failed ASSERT here only leaves
// this function: the failure is recorded, but the calling test goes on.
void publish(TestBackend &backend, const TestBackend::Account &account, const json &summary)
{
    const auto reply = backend.db("PUT", "/global_diagram_summaries/" + summary["ID"].get<std::string>(),
                                  account.idToken, summary.dump());
    ASSERT_EQ(reply.status, 200) << reply.text;
}

std::string base64(const std::string &bytes)
{
    // The length sodium gives includes the terminating zero: 3 bytes need 4 characters and so a
    // buffer of 5. The variant is the padded standard alphabet, as in kPng, so that the two can be
    // compared.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.pop_back(); // the terminating zero
    return out;
}

// Gives "" for a header that is absent, so a comparison fails cleanly instead of reading past the
// end of the map.
std::string header(const TestBackend::Reply &reply, const std::string &name)
{
    const auto it = reply.headers.find(name);
    return it == reply.headers.end() ? std::string() : it->second;
}

TEST(PublicPagesTest, APageShowsItsSummaryAsInertText)
{
    TestBackend backend;
    const auto ann = backend.signUp("ann@example.org");
    struct Case
    {
        std::string member;
        std::string value;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    // A link becomes an anchor only for http and https, with the scheme in any letter case; other
    // schemes are shown as a plain paragraph. Quotes are escaped too, since a raw one would end
    // the attribute and let the rest of the text become attributes of its own.
    const std::vector<Case> cases = {
        {"Name", "Our family & friends", {"<h1>Our family &amp; friends</h1>",
                                         "<meta property=\"og:title\" content=\"Our family &amp; friends\">"}, {}},
        {"Name", "<script>alert(1)</script>", {"&lt;script&gt;alert(1)&lt;/script&gt;"}, {"<script"}},
        {"Detail", "\"><img src=x onerror=alert(1)>",
         {"<meta property=\"og:description\" content=\"&quot;&gt;&lt;img src=x onerror=alert(1)&gt;\">"},
         {"<img src=x", "\"><img"}},
        {"Link", "https://example.org/a?b=1&c=2",
         {"<a href=\"https://example.org/a?b=1&amp;c=2\" rel=\"noopener noreferrer nofollow\">"}, {}},
        {"Link", "javascript:alert(1)", {"<p>javascript:alert(1)</p>"}, {"href=\"javascript"}},
        {"Link", "HTTP://Example.org\" onclick=\"x", {"href=\"HTTP://Example.org&quot; onclick=&quot;x\""},
         {"\" onclick"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        json record = summary("d1", ann.uid, "A tree", "2026-01-01");
        // Overwrites one member of a valid record, so a case differs from the next in that field
        // alone. The record is published under the same ID again and again.
        record[c.member] = c.value;
        publish(backend, ann, record);
        const auto page = backend.request("GET", "/p/d1");
        ASSERT_EQ(page.status, 200);
        EXPECT_NE(header(page, "Content-Type").find("text/html"), std::string::npos);
        EXPECT_NE(page.text.find("By Ann &lt;b&gt;Lee&lt;/b&gt;"), std::string::npos);
        for (const auto &text : c.shown)
            EXPECT_NE(page.text.find(text), std::string::npos) << text << "\n" << page.text;
        // Looking for the escaped form is not enough, as the raw text could still stand elsewhere
        // in the page.
        for (const auto &text : c.absent)
            EXPECT_EQ(page.text.find(text), std::string::npos) << text << "\n" << page.text;
    }

    // Without a public address the preview's picture is absolute on the name the page was asked by.
    json pictured = summary("d1", ann.uid, "A tree", "2026-01-01");
    pictured["ImageBase64"] = kPng;
    publish(backend, ann, pictured);
    EXPECT_NE(backend.request("GET", "/p/d1", {}, {{"Host", "localhost:" + std::to_string(backend.port())}})
                  .text.find("<meta property=\"og:image\" content=\"http://localhost:" +
                             std::to_string(backend.port()) + "/p/d1.png\">"),
              std::string::npos);

    // The style's nonce is the only one the policy lets run, new on each page; nothing else loads.
    auto nonceOf = [](const TestBackend::Reply &reply) {
        // The nonce runs from the end of the 17 characters searched for up to the next quote. A
        // policy without one gives "", which the length check below catches.
        const std::string policy = header(reply, "Content-Security-Policy");
        const std::size_t at = policy.find("style-src 'nonce-");
        return at == std::string::npos ? std::string() : policy.substr(at + 17, policy.find('\'', at + 17) - at - 17);
    };
    const auto page = backend.request("GET", "/p/d1");
    EXPECT_TRUE(header(page, "Content-Security-Policy").starts_with("default-src 'none'; img-src 'self'; style-src"));
    const std::string nonce = nonceOf(page);
    ASSERT_GE(nonce.size(), 16u);
    EXPECT_NE(page.text.find("<style nonce=\"" + nonce + "\">"), std::string::npos);
    // A second request for the unchanged page must bring another nonce, so the page cannot be
    // answered from a stored copy.
    EXPECT_NE(nonceOf(backend.request("GET", "/p/d1")), nonce);
    EXPECT_EQ(header(page, "X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(header(page, "Referrer-Policy"), "no-referrer");
}

TEST(PublicPagesTest, ThePictureIsServedOnlyWhenItIsAPng)
{
    TestBackend backend;
    // The trailing slash is deliberate: the picture's address below must join base and p with a
    // single one. The path of the public URL appears in the links, while the requests here go to
    // /p/ directly.
    backend.options().publicUrl = "https://relmap.example.org/base/";
    backend.restart();
    const auto ann = backend.signUp("ann@example.org");
    json record = summary("pic", ann.uid, "With picture", "2026-01-01");
    record["ImageBase64"] = kPng;
    publish(backend, ann, record);

    const auto page = backend.request("GET", "/p/pic");
    EXPECT_NE(page.text.find("<meta property=\"og:image\" content=\"https://relmap.example.org/base/p/pic.png\">"),
              std::string::npos)
        << page.text;
    const auto png = backend.request("GET", "/p/pic.png");
    ASSERT_EQ(png.status, 200);
    EXPECT_EQ(header(png, "Content-Type"), "image/png");
    EXPECT_EQ(header(png, "X-Content-Type-Options"), "nosniff");
    // Encoding the bytes received again shows that the picture is served exactly as it was stored.
    EXPECT_EQ(base64(png.text), kPng);

    // Not a PNG, not Base64, a picture larger than a summary's: refused, never served as sent.
    const std::string huge = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x10\0\0\0\x10\0\b\x06\0\0\0", 29) +
                             std::string(8, '\0');
    for (const std::string &text :
         {base64("<html><script>alert(1)</script></html>"), base64(huge), std::string("%%%not base64"), std::string()}) {
        record["ImageBase64"] = text;
        publish(backend, ann, record);
        // Publishing itself succeeds for these texts; it is the serving that refuses them. The
        // record replaces the valid picture from above, so a 404 also shows that no earlier
        // picture is still being served.
        EXPECT_EQ(backend.request("GET", "/p/pic.png").status, 404) << text;
    }

    // %5B and %5D are square brackets. An unknown ID, a malformed one and a missing picture get
    // the same HTML page with status 404.
    for (const char *target : {"/p/unknown", "/p/unknown.png", "/p/bad%5Bkey%5D", "/p/.."}) {
        const auto reply = backend.request("GET", target);
        EXPECT_EQ(reply.status, 404) << target;
        EXPECT_NE(header(reply, "Content-Type").find("text/html"), std::string::npos) << target;
    }
}

TEST(PublicPagesTest, TheGalleryPagesNewestFirst)
{
    TestBackend backend;
    const auto ann = backend.signUp("ann@example.org");
    json all = json::object();
    for (int i = 0; i < 45; ++i) {
        char id[8], at[32];
        std::snprintf(id, sizeof id, "d%02d", i);
        // The minutes rise with i, so d44 is the newest and d00 the oldest. Two digits keep the
        // times in the right order as text and make the IDs three characters long.
        std::snprintf(at, sizeof at, "2026-01-01 10:%02d:00", i);
        all[id] = summary(id, ann.uid, std::string("Tree <") + id + ">", at);
    }
    ASSERT_EQ(backend.db("PATCH", "/global_diagram_summaries", ann.idToken, all.dump()).status, 200);

    // Collects the IDs in page order. The text searched for is 16 characters long and is followed
    // by the ID, of which 3 characters are taken.
    auto idsOf = [](const std::string &text) {
        std::vector<std::string> ids;
        for (std::size_t at = text.find("<li><a href=\"/p/"); at != std::string::npos;
             at = text.find("<li><a href=\"/p/", at + 1))
            ids.push_back(text.substr(at + 16, 3));
        return ids;
    };
    const auto first = backend.request("GET", "/p/");
    ASSERT_EQ(first.status, 200);
    const auto ids = idsOf(first.text);
    // A page holds 20 entries: d44 down to d25 on the first, d24 to d05 on the second, and the
    // five left over on the third.
    ASSERT_EQ(ids.size(), 20u);
    EXPECT_EQ(ids.front(), "d44");
    EXPECT_EQ(ids.back(), "d25");
    EXPECT_NE(first.text.find(">Tree &lt;d44&gt;</a>"), std::string::npos);
    EXPECT_NE(first.text.find("href=\"/p/?page=2\""), std::string::npos);

    const auto third = idsOf(backend.request("GET", "/p/?page=3").text);
    EXPECT_EQ(third, (std::vector<std::string>{"d04", "d03", "d02", "d01", "d00"}));
    // before goes on from a given entry, not from a page number: the list starts with the next
    // older one and leaves out d25 itself.
    const auto after = idsOf(backend.request("GET", "/p/?before=d25").text);
    ASSERT_EQ(after.size(), 20u);
    EXPECT_EQ(after.front(), "d24");
    // A number past the last page lists nothing, while one that cannot be read as a number is
    // answered with 404.
    EXPECT_TRUE(idsOf(backend.request("GET", "/p/?page=4").text).empty());
    EXPECT_EQ(backend.request("GET", "/p/?page=x").status, 404);
}

} // namespace
} // namespace relmap::backend::test
