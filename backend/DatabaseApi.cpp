/*
 * Serves a JSON tree over HTTP. install() routes five methods on paths ending in .json to
 * handle(), which parses the path, checks an optional auth token and passes on to read() or
 * write(). A read takes one root, asks the rules, and sends text that rendered() may have kept
 * from an earlier request. A write becomes a list of paths and nodes for TreeStore::apply, with a
 * callback that judges permission, quota and If-Match; flags set there pick the error answer. The
 * rendering cache is shared between requests under its own mutex.
 */
#include "backend/DatabaseApi.h"

#include "backend/JsonLimits.h"
#include "backend/TreeQuery.h"

#include <httplib.h>
#include <sodium.h>

namespace relmap::backend {

namespace {

// The replace handler turns invalid UTF-8 into U+FFFD where dump() would otherwise throw. Error
// texts can need that, since write() cuts a quoted key at 40 bytes, perhaps inside a character.
void reply(httplib::Response &response, int status, const nlohmann::json &body)
{
    response.status = status;
    response.set_header("Cache-Control", "no-cache");
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json; charset=utf-8");
}

void fail(httplib::Response &response, int status, const std::string &message)
{
    reply(response, status, nlohmann::json{{"error", message}});
}

// True when one path is a prefix of the other or both are equal, as only the shorter length is
// compared: a/b overlaps a/b/c but not a/c, and an empty path overlaps every path.
bool overlaps(const TreeKeys &a, const TreeKeys &b)
{
    const std::size_t n = std::min(a.size(), b.size());
    return std::equal(a.begin(), a.begin() + std::ptrdiff_t(n), b.begin());
}

std::string indexPath(const TreeKeys &path)
{
    std::string out = "/";
    out += TreePath::join(path);
    return out;
}

constexpr const char *BadJson = "Invalid data; couldn't parse JSON object, array, or value.";
constexpr const char *TooDeep = "Invalid data; the path and the data are deeper than 32 levels.";

} // namespace

// The options, tree, rules and tokens are kept as references, so they must outlive this object.
DatabaseApi::DatabaseApi(const BackendOptions &options, TreeStore &tree, const Rules &rules,
                         const IdTokens &tokens)
    : m_options(options), m_tree(tree), m_rules(rules), m_tokens(tokens), m_quota(options.quotaBytes)
{
}

// The tag is a 20-byte unkeyed hash of the node's written JSON, so equal content gives an equal
// tag even after the node was replaced. The cost grows with the size of the subtree.
std::string DatabaseApi::etagOf(const NodePtr &node)
{
    std::string text;
    TreeNode::write(node, text);
    unsigned char digest[20];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char *>(text.data()),
                       text.size(), nullptr, 0);
    return TokenSigner::base64Url(std::string_view(reinterpret_cast<const char *>(digest), sizeof digest));
}

void DatabaseApi::install(httplib::Server &server)
{
    // The group is what handle() parses as the path: /a/b.json gives /a/b, and /.json gives a
    // single slash.
    const std::string pattern = R"((/.*)?\.json)";
    for (const char *method : {"GET", "PUT", "POST", "PATCH", "DELETE"}) {
        // The lambda outlives the loop, which is fine for method because it points to a string
        // literal; this object must live as long as the server can call its routes.
        auto handler = [this, method](const httplib::Request &request, httplib::Response &response) {
            handle(request, response, method);
        };
        const std::string_view name = method;
        if (name == "GET")
            server.Get(pattern, handler);
        else if (name == "PUT")
            server.Put(pattern, handler);
        else if (name == "POST")
            server.Post(pattern, handler);
        else if (name == "PATCH")
            server.Patch(pattern, handler);
        else
            server.Delete(pattern, handler);
    }
}

void DatabaseApi::handle(const httplib::Request &request, httplib::Response &response, std::string method)
{
    // Only a POST can be turned into another write this way. An override with some other value is
    // ignored and the request stays a POST.
    if (method == "POST" && request.has_header("X-HTTP-Method-Override")) {
        const std::string override = request.get_header_value("X-HTTP-Method-Override");
        if (override == "PUT" || override == "PATCH" || override == "DELETE")
            method = override;
    }
    const auto path = TreePath::parse(request.matches[1].str());
    if (!path) {
        fail(response, 400,
             "Invalid path: keys must be non-empty, at most 768 bytes, without . $ # [ ] / or control "
             "characters, and at most 32 deep");
        return;
    }
    // Without an auth parameter the rules see a null auth, while a token that fails its check ends
    // the request instead of falling back to null.
    nlohmann::json auth = nullptr;
    if (request.has_param("auth")) {
        const auto checked = m_tokens.check(request.get_param_value("auth"));
        if (!checked.error.empty()) {
            fail(response, 401,
                 checked.error == "INVALID_ID_TOKEN" ? "Could not parse auth token."
                                                     : "Auth token is expired");
            return;
        }
        auth = {{"uid", checked.user.uid}, {"provider", "password"}, {"token", checked.claims}};
    }
    if (method == "GET")
        // A long leaf is read from its row, which a write may have replaced since this read
        // took its tree; the read is then made again on the newer tree, and at the third time
        // with commits held off, so that it cannot lose again.
        for (int attempt = 0;; ++attempt) {
            try {
                if (attempt < 2) {
                    read(request, response, *path, auth);
                } else {
                    const auto held = m_tree.holdCommits();
                    read(request, response, *path, auth);
                }
                break;
            } catch (const LeafSource::Gone &) {
                if (attempt == 2)
                    throw; // cannot happen with commits held
                // The failed attempt may have set an ETag and Cache-Control already, and
                // set_header adds to what is there, so the next attempt would send them twice.
                response.headers.clear();
                response.body.clear();
            }
        }
    else
        write(request, response, method, *path, auth);
    // A failure keeps its status and message even when silence was asked for.
    if (request.get_param_value("print") == "silent" && response.status < 300) {
        response.status = 204;
        response.body.clear();
    }
}

void DatabaseApi::read(const httplib::Request &request, httplib::Response &response, const TreeKeys &path,
                       const nlohmann::json &auth)
{
    std::string error;
    std::multimap<std::string, std::string> params(request.params.begin(), request.params.end());
    const auto query = TreeQuery::parse(params, error);
    if (!query) {
        fail(response, 400, error);
        return;
    }
    // One root serves both the rule check and the lookup below, so the data sent is from the same
    // tree that permission was judged on, whatever is written meanwhile.
    const NodePtr root = m_tree.root();
    RuleContext context;
    context.auth = auth;
    context.query = query->ruleView();
    context.root = root;
    // A read changes nothing, so the rules get the same tree as old and new.
    context.newRoot = root;
    context.now = double(m_options.nowMs());
    if (!m_rules.canRead(path, context)) {
        fail(response, 401, "Permission denied");
        return;
    }
    // This comes after the permission check, so a caller who may not read the path gets the 401
    // and learns nothing of its indexes.
    if (const auto index = query->indexName()) {
        const auto indexed = m_rules.indexOn(path);
        if (std::find(indexed.begin(), indexed.end(), *index) == indexed.end()) {
            fail(response, 400,
                 "Index not defined, add \".indexOn\": \"" + *index + "\", for path \"" + indexPath(path) +
                     "\", to the rules");
            return;
        }
    }
    // The tag covers the whole node at the path, even when a query or a shallow view sends only
    // part of it.
    const NodePtr node = TreeNode::at(root, path);
    if (request.get_header_value("X-Firebase-ETag") == "true")
        response.set_header("ETag", etagOf(node));
    if (query->isShallow()) {
        reply(response, 200, TreeNode::toShallowJson(node));
        return;
    }
    response.status = 200;
    response.set_header("Cache-Control", "no-cache");
    // Sent from the kept rendering itself: a gallery list is megabytes, read by many at once.
    auto text = rendered(node, request, *query);
    const std::size_t size = text->size();
    // The provider holds a share of the text, so it stays valid while being sent even if the cache
    // is cleared in the meantime.
    response.set_content_provider(size, "application/json; charset=utf-8",
                                  [text = std::move(text)](std::size_t offset, std::size_t length,
                                                           httplib::DataSink &sink) {
                                      return sink.write(text->data() + offset, length);
                                  });
}

std::shared_ptr<const std::string> DatabaseApi::rendered(const NodePtr &node, const httplib::Request &request,
                                                         const TreeQuery &query)
{
    // The auth parameter is left out, so that different users share one rendering. That holds only
    // because read() has asked the rules before it calls this.
    std::string key = request.path;
    for (const auto &[name, value] : request.params) {
        if (name != "auth") {
            key += '&';
            key += name;
            key += '=';
            key += value;
        }
    }
    {
        // The lock is let go before rendering, so a long rendering does not hold up other reads.
        // Two threads may then render the same key, and the later one replaces the entry.
        std::lock_guard lock(m_cacheMutex);
        const auto it = m_cache.find(key);
        if (it != m_cache.end() && it->second.node == node)
            return it->second.text;
    }
    auto text = std::make_shared<std::string>();
    TreeNode::write(query.isQuery() ? query.select(node) : node, *text);
    std::lock_guard lock(m_cacheMutex);
    constexpr std::size_t MaxEntries = 64, MaxBytes = 64u << 20;
    // The whole cache goes at once when either bound would be passed: with 60 MiB kept, a new text
    // of 10 MiB clears it, as 70 is over 64. Texts still being sent live on through their own
    // pointers.
    if (m_cache.size() >= MaxEntries || m_cacheBytes + text->size() > MaxBytes) {
        m_cache.clear();
        m_cacheBytes = 0;
    }
    // A text over 16 MiB is returned but not kept, so one answer cannot take more than a quarter
    // of the cache.
    if (text->size() <= MaxBytes / 4) {
        auto &entry = m_cache[key];
        // m_cacheBytes must stay the sum of the kept text sizes, so a replaced text is taken off
        // first: going from 3 MiB to 5 MiB adds 2. A newly made entry has no text and takes off
        // nothing.
        m_cacheBytes -= entry.text ? entry.text->size() : 0;
        entry = Rendering{node, text};
        m_cacheBytes += text->size();
    }
    return text;
}

// The path is a copy because a POST appends its new key to it. Nothing reaches the tree before
// apply(), so each return above that call leaves the data as it was.
void DatabaseApi::write(const httplib::Request &request, httplib::Response &response,
                        const std::string &method, TreeKeys path, const nlohmann::json &auth)
{
    nlohmann::json body;
    if (method != "DELETE") {
        const auto parsed = JsonLimits::parse(request.body, TreePath::MaxDepth + 1, body);
        if (parsed != JsonLimits::Result::Ok) {
            fail(response, 400, parsed == JsonLimits::Result::TooDeep ? TooDeep : BadJson);
            return;
        }
    }
    std::vector<TreeStore::Write> writes;
    std::string error;
    if (method == "PATCH") {
        if (!body.is_object()) {
            fail(response, 400,
                 "Invalid data; couldn't parse JSON object. Are you sending a JSON object with valid key "
                 "names?");
            return;
        }
        // A key may itself be a path such as a/b, so one PATCH can write at several depths below
        // the request's path. Each member becomes a write of its own.
        for (const auto &[relative, value] : body.items()) {
            const auto keys = TreePath::parse(relative);
            if (!keys || keys->empty()) {
                fail(response, 400,
                     "Invalid data; couldn't parse key beginning at \"" + relative.substr(0, 40) +
                         "\". Key value can't be empty or contain $ # [ ] / or .");
                return;
            }
            TreeKeys full = path;
            full.insert(full.end(), keys->begin(), keys->end());
            // The size test comes first and leaves error empty, which selects the TooDeep text: a
            // path of 30 keys with a relative one of 3 makes 33, over the 32 the message names.
            if (full.size() > std::size_t(TreePath::MaxDepth) ||
                !TreePath::checkValue(value, int(full.size()), error)) {
                fail(response, 400, error.empty() ? TooDeep : error);
                return;
            }
            // Each new path is compared with those already taken, so a and a/b in one body are
            // refused in either order and no write can land inside another.
            for (const auto &other : writes) {
                if (overlaps(other.path, full)) {
                    fail(response, 400, "Invalid data; the paths of a multi-path update overlap");
                    return;
                }
            }
            writes.push_back({std::move(full), TreeNode::fromJson(value)});
        }
    } else {
        std::string pushed;
        if (method == "POST") {
            pushed = m_pushIds.next(m_options.nowMs());
            // The new key is appended before the depth check, so it counts as a level.
            path.push_back(pushed);
        }
        if (!TreePath::checkValue(body, int(path.size()), error) ||
            path.size() > std::size_t(TreePath::MaxDepth)) {
            fail(response, 400, error.empty() ? TooDeep : error);
            return;
        }
        // The node is built from body before a POST's body is replaced by its answer, the new
        // key's name. The path is copied, not moved, as the If-Match code below still needs it.
        writes.push_back({path, method == "DELETE" ? nullptr : TreeNode::fromJson(body)});
        if (method == "POST")
            body = {{"name", pushed}};
    }

    // If-Match counts only for PUT and DELETE, which write exactly one node at the request's path;
    // with other methods the header has no effect.
    const bool conditional = request.has_header("if-match") && (method == "PUT" || method == "DELETE");
    const std::string expectedTag = request.get_header_value("if-match");
    bool stale = false;
    bool overQuota = false;
    NodePtr current;
    bool readable = false;
    const std::string uid = auth.is_object() ? auth.value("uid", "") : std::string();
    // Judges the change between the two trees and returns false to refuse it. The captured flags
    // record the reason: stale, overQuota, or neither, which is answered as permission denied. All
    // the writes are judged against one combined result, so a single refused path refuses the
    // whole update.
    const auto check = [&](const NodePtr &before, const NodePtr &after) {
        RuleContext context;
        context.auth = auth;
        context.root = before;
        context.newRoot = after;
        context.now = double(m_options.nowMs());
        // Permission first: a stale tag must not hand the current value to someone who may
        // not write here, and only to someone who may read it.
        if (!std::all_of(writes.begin(), writes.end(),
                         [&](const TreeStore::Write &w) { return m_rules.canWrite(w.path, context); }))
            return false;
        // The quota is counted per account, so a request without a uid is not measured.
        if (!uid.empty() && !m_quota.allows(before, after, uid)) {
            overQuota = true;
            return false;
        }
        if (conditional) {
            current = TreeNode::at(before, path);
            if (etagOf(current) != expectedTag) {
                stale = true;
                // The write will not happen, so the right to read is judged on the tree as it
                // stands, not on the one proposed.
                context.newRoot = before;
                readable = m_rules.canRead(path, context);
                return false;
            }
        }
        return true;
    };
    // What is at the path now, with its tag; a long leaf replaced since (and gone from its row)
    // is read again from the newer tree.
    const auto now = [&](const NodePtr &node) {
        try {
            return std::pair(etagOf(node), TreeNode::toJson(node));
        } catch (const LeafSource::Gone &) {
            const auto held = m_tree.holdCommits();
            const NodePtr fresh = TreeNode::at(m_tree.root(), path);
            return std::pair(etagOf(fresh), TreeNode::toJson(fresh));
        }
    };
    if (!m_tree.apply(writes, check)) {
        if (stale) {
            const auto [tag, value] = now(current);
            response.set_header("ETag", tag);
            // Someone who may write but not read gets null in place of the current value.
            reply(response, 412, readable ? value : nlohmann::json());
        } else if (overQuota) {
            // Whole megabytes are shown from 1 MiB up, rounded down: 52428800 gives 50 MB, while
            // 1000 gives 1000 bytes.
            fail(response, 507,
                 "Storage quota exceeded: an account may keep " +
                     (m_options.quotaBytes >= (1 << 20) ? std::to_string(m_options.quotaBytes >> 20) + " MB"
                                                        : std::to_string(m_options.quotaBytes) + " bytes") +
                     ". Delete backups or publications to make room.");
        } else {
            fail(response, 401, "Permission denied");
        }
        return;
    }
    if (conditional)
        response.set_header("ETag", now(TreeNode::at(m_tree.root(), path)).first);
    // On success handle() then turns this 200 into a 204.
    if (request.get_param_value("print") == "silent")
        response.status = 200; // answered without a body: the written value need not become text
    else
        reply(response, 200, method == "DELETE" ? nlohmann::json() : body);
}

} // namespace relmap::backend
