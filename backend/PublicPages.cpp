/*
 * Serves the public gallery as HTML pages and PNG pictures read from the tree. install registers
 * three routes: a picture, a single publication and the list. The first two look up their summary
 * through summaryOf, and HTML answers, not-found ones included, leave through send, which adds the
 * security headers. Text from the tree passes through textOf, which bounds strings, and is escaped
 * where it is put into markup. The handlers keep this object's pointer, so it must outlive the
 * server.
 */
#include "backend/PublicPages.h"

#include "backend/ActionPage.h"
#include "backend/TokenSigner.h"
#include "backend/TreePath.h"
#include "backend/TreeStore.h"

#include <algorithm>
#include <httplib.h>
#include <optional>
#include <sodium.h>
#include <vector>

namespace relmap::backend {

namespace {

const std::string kGallery = "global_diagram_summaries";
// A hostile summary's megabyte name costs the page nothing.
constexpr std::size_t kMaxTextBytes = 2000;

// Cuts at a character boundary so the result stays valid UTF-8. If a three-byte character starts
// at byte 1999, byte 2000 is a continuation byte; the loop steps back to 1999 and the whole
// character goes. The ellipsis then adds three bytes, so the result can reach 2003.
std::string cut(std::string text)
{
    if (text.size() <= kMaxTextBytes)
        return text;
    std::size_t end = kMaxTextBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text + "\xE2\x80\xA6";
}

// Missing members, branches, booleans and a null summary all give an empty string, so callers need
// only one test for "nothing to show". Numbers come back in their JSON spelling.
std::string textOf(const NodePtr &summary, const std::string &member)
{
    const NodePtr node = summary ? summary->child(member) : nullptr;
    if (!node || !node->isLeaf())
        return {};
    if (node->isString())
        return cut(node->value().get<std::string>());
    if (node->isNumber())
        return node->value().dump();
    return {};
}

std::string escaped(const std::string &text)
{
    return ActionPage::escaped(text);
}

bool isWebLink(const std::string &link)
{
    std::string lower = link.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.starts_with("http://") || lower.starts_with("https://");
}

struct Page
{
    std::string title;
    std::string head;
    std::string body;
};

// Escapes the title itself but inserts head and body unchanged, so callers must escape whatever
// they put there. The nonce is new for each response, 18 random bytes giving 24 base64 characters,
// and must be the same in the header and the style tag or the browser drops the styles.
void send(httplib::Response &response, int status, const Page &page)
{
    unsigned char random[18];
    randombytes_buf(random, sizeof random);
    const std::string nonce = TokenSigner::base64Url(std::string_view(reinterpret_cast<const char *>(random), sizeof random));
    response.status = status;
    response.set_header("Content-Security-Policy", "default-src 'none'; img-src 'self'; style-src 'nonce-" + nonce +
                                                       "'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_content("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                         "<title>" + escaped(page.title) + "</title>" + page.head +
                         "<style nonce=\"" + nonce +
                         "\">body{font-family:sans-serif;max-width:40em;margin:2em auto;padding:0 1em;"
                         "line-height:1.5;overflow-wrap:anywhere}img{max-width:100%;height:auto}"
                         "li{margin:.4em 0}.by{color:#555}</style></head><body>" +
                         page.body + "</body></html>\n",
                         "text/html; charset=utf-8");
}

void notFound(httplib::Response &response)
{
    send(response, 404, {"Not found", {}, "<h1>Not found</h1><p>There is no such publication.</p>"
                                          "<p><a href=\"/p/\">The gallery</a></p>"});
}

// Returns the decoded bytes only if they start as a PNG of permitted size; otherwise nullopt,
// which the picture route answers with 404.
std::optional<std::vector<unsigned char>> decodedPicture(const std::string &base64, std::size_t maxBytes)
{
    // Four characters decode to three bytes, and the extra 3 covers an incomplete last group: 10
    // characters get 9 bytes of room, though at most 7 are needed.
    std::vector<unsigned char> bytes(base64.size() / 4 * 3 + 3);
    std::size_t length = 0;
    // Line breaks are skipped. With no end pointer given, libsodium fails on trailing characters
    // it cannot decode instead of stopping before them.
    if (sodium_base642bin(bytes.data(), bytes.size(), base64.data(), base64.size(), "\r\n", &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length > maxBytes)
        return std::nullopt;
    bytes.resize(length);
    // A PNG: its signature, then the header chunk with the size, which must be a summary's.
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the 8-byte signature plus the complete IHDR chunk: length 4, type 4, data 13,
    // checksum 4. This test must come first, since the reads below go up to byte 23.
    if (length < 33 || !std::equal(std::begin(signature), std::end(signature), bytes.begin()) ||
        std::string_view(reinterpret_cast<const char *>(&bytes[12]), 4) != "IHDR")
        return std::nullopt;
    // PNG stores sizes with the high byte first: 00 00 08 00 is 2048, the largest side accepted.
    auto side = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
               bytes[at + 3];
    };
    const std::uint32_t width = side(16), height = side(20);
    if (width == 0 || height == 0 || width > PublicPages::MaxPictureSide || height > PublicPages::MaxPictureSide)
        return std::nullopt;
    return bytes;
}

} // namespace

PublicPages::PublicPages(const BackendOptions &options, const TreeStore &tree, std::string publicBase)
    : m_options(options), m_tree(tree), m_publicBase(std::move(publicBase))
{
    // Paths appended later begin with a slash, so a base ending in one would double it.
    while (m_publicBase.ends_with('/'))
        m_publicBase.pop_back();
}

// Works on bytes, so a UTF-8 "é" becomes %C3%A9 and a space %20. The unsigned loop variable keeps
// c >> 4 within 0 to 15, the range of the hex table.
std::string PublicPages::encodedPart(const std::string &text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void PublicPages::install(httplib::Server &server) const
{
    // Gives null for an invalid key, an empty tree, a missing gallery or an unknown id alike. The
    // handlers copy this lambda because they run after install has returned.
    auto summaryOf = [this](const std::string &id) -> NodePtr {
        if (!TreePath::isValidKey(id))
            return nullptr;
        const NodePtr root = m_tree.root();
        const NodePtr gallery = root ? root->child(kGallery) : nullptr;
        return gallery ? gallery->child(id) : nullptr;
    };

    // Must be registered before the page route, whose pattern also matches "x.png"; httplib takes
    // the first handler that matches.
    server.Get(R"(/p/([^/]+)\.png)", [this, summaryOf](const httplib::Request &request, httplib::Response &response) {
        const auto hold = m_tree.holdCommits();
        const NodePtr summary = summaryOf(request.matches[1]);
        const NodePtr image = summary ? summary->child("ImageBase64") : nullptr;
        std::optional<std::vector<unsigned char>> png;
        // The encoded length is checked before the string is copied and decoded, so an oversized
        // value costs neither.
        if (image && image->isString() && image->value().get_ref<const std::string &>().size() <= m_options.maxBodyBytes)
            png = decodedPicture(image->value().get<std::string>(), m_options.maxBodyBytes);
        if (!png)
            return notFound(response);
        // Pictures do not go through send, so they set their own headers.
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_header("Content-Security-Policy", "default-src 'none'");
        response.set_content(reinterpret_cast<const char *>(png->data()), png->size(), "image/png");
    });

    server.Get(R"(/p/([^/]+))", [this, summaryOf](const httplib::Request &request, httplib::Response &response) {
        const std::string id = request.matches[1];
        const auto hold = m_tree.holdCommits();
        const NodePtr summary = summaryOf(id);
        if (!summary || summary->isLeaf())
            return notFound(response);
        const std::string name = textOf(summary, "Name");
        const std::string detail = textOf(summary, "Detail");
        const std::string link = textOf(summary, "Link");
        const std::string publisher = textOf(summary, "UserName");
        const std::string title = name.empty() ? "A diagram" : name;
        const std::string host = request.get_header_value("Host");
        // Without a configured base or a Host header the base is empty, and the og:image address
        // becomes a path alone.
        const std::string base = !m_publicBase.empty() ? m_publicBase : host.empty() ? std::string() : "http://" + host;
        const std::string picture = "/p/" + encodedPart(id) + ".png";
        // Tests only that the member exists; whether it decodes is settled when the browser asks
        // for the picture.
        const bool hasPicture = summary->child("ImageBase64") != nullptr;

        std::string head = "<meta property=\"og:type\" content=\"website\">"
                           "<meta property=\"og:title\" content=\"" + escaped(title) + "\">"
                           "<meta property=\"og:description\" content=\"" + escaped(detail) + "\">";
        if (hasPicture)
            head += "<meta property=\"og:image\" content=\"" + escaped(base + picture) + "\">";
        std::string body = "<h1>" + escaped(title) + "</h1>";
        if (!publisher.empty())
            body += "<p class=\"by\">By " + escaped(publisher) + "</p>";
        if (hasPicture)
            body += "<p><img src=\"" + escaped(picture) + "\" alt=\"" + escaped(title) + "\"></p>";
        if (!detail.empty())
            body += "<p>" + escaped(detail) + "</p>";
        if (!link.empty())
            body += isWebLink(link) ? "<p><a href=\"" + escaped(link) + "\" rel=\"noopener noreferrer nofollow\">" +
                                          escaped(link) + "</a></p>"
                                    : "<p>" + escaped(link) + "</p>";
        body += "<p><a href=\"/p/\">The gallery</a></p>";
        send(response, 200, {title, head, body});
    });

    server.Get(R"(/p/?)", [this](const httplib::Request &request, httplib::Response &response) {
        struct Entry
        {
            std::string updated;
            std::string id;
            std::string name;
        };
        std::vector<Entry> entries;
        {
            // The hold covers only the copying into entries; sorting and rendering work on the
            // copies after it is released.
            const auto hold = m_tree.holdCommits();
            const NodePtr root = m_tree.root();
            const NodePtr gallery = root ? root->child(kGallery) : nullptr;
            if (gallery)
                for (const auto &[id, summary] : gallery->children())
                    entries.push_back({textOf(summary, "UpdateAt"), id, textOf(summary, "Name")});
        }
        // Ties on the update text are broken by id, so the order is total and a "before" link
        // continues at a definite place.
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            return a.updated != b.updated ? a.updated > b.updated : a.id > b.id;
        });
        std::size_t first = 0;
        int pageNumber = 1;
        // Starts just after the named entry; an id no longer in the gallery gives an empty page.
        // Page number 0 marks this mode: there is no Newer link, and Older goes on using "before".
        if (request.has_param("before")) {
            const std::string before = request.get_param_value("before");
            const auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.id == before; });
            first = at == entries.end() ? entries.size() : std::size_t(at - entries.begin()) + 1;
            pageNumber = 0;
        } else if (request.has_param("page")) {
            // Six digits at most keep stoi within int range, so it cannot throw. "0", "-1" and an
            // empty value end as not found.
            const std::string text = request.get_param_value("page");
            if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), ::isdigit) ||
                std::stoi(text) < 1)
                return notFound(response);
            pageNumber = std::stoi(text);
            // Page 3 starts at index 40. With 45 entries it shows 40 to 44 and has no Older link;
            // page 9 is clamped to 45 and comes out empty.
            first = std::min(entries.size(), std::size_t(pageNumber - 1) * PageSize);
        }
        const std::size_t last = std::min(entries.size(), first + PageSize);
        std::string body = "<h1>The gallery</h1>";
        if (first == last)
            body += "<p>No publications here.</p>";
        else
            body += "<ol>";
        for (std::size_t i = first; i < last; ++i)
            body += "<li><a href=\"/p/" + escaped(encodedPart(entries[i].id)) + "\">" +
                    escaped(entries[i].name.empty() ? "A diagram" : entries[i].name) + "</a></li>";
        if (first != last)
            body += "</ol>";
        std::string nav;
        if (pageNumber > 1)
            nav += "<a href=\"/p/?page=" + std::to_string(pageNumber - 1) + "\">Newer</a> ";
        if (last < entries.size())
            nav += pageNumber > 0 ? "<a href=\"/p/?page=" + std::to_string(pageNumber + 1) + "\">Older</a>"
                                  : "<a href=\"/p/?before=" + escaped(encodedPart(entries[last - 1].id)) + "\">Older</a>";
        if (!nav.empty())
            body += "<p>" + nav + "</p>";
        send(response, 200, {"The gallery", {}, body});
    });
}

} // namespace relmap::backend
