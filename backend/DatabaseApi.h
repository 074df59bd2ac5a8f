#pragma once

#include "backend/BackendOptions.h"
#include "backend/IdTokens.h"
#include "backend/PushId.h"
#include "backend/Rules.h"
#include "backend/StorageQuota.h"
#include "backend/TreeStore.h"

#include <map>
#include <mutex>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace relmap::backend {

class TreeQuery;

// The REST form of the realtime database: GET, PUT, PATCH, POST and DELETE on /PATH.json.
class DatabaseApi
{
public:
    DatabaseApi(const BackendOptions &options, TreeStore &tree, const Rules &rules, const IdTokens &tokens);

    void install(httplib::Server &server);

    static std::string etagOf(const NodePtr &node);

private:
    void handle(const httplib::Request &request, httplib::Response &response, std::string method);
    void read(const httplib::Request &request, httplib::Response &response, const TreeKeys &path,
              const nlohmann::json &auth);
    void write(const httplib::Request &request, httplib::Response &response, const std::string &method,
               TreeKeys path, const nlohmann::json &auth);

    const BackendOptions &m_options;
    TreeStore &m_tree;
    const Rules &m_rules;
    const IdTokens &m_tokens;
    std::shared_ptr<const std::string> rendered(const NodePtr &node, const httplib::Request &request,
                                                const TreeQuery &query);

    PushId m_pushIds;
    StorageQuota m_quota;
    // Rendered read answers by path and query. Nodes never change, so an entry holds as long
    // as the node it was made from is still the one at its path.
    struct Rendering
    {
        NodePtr node;
        std::shared_ptr<const std::string> text;
    };
    std::mutex m_cacheMutex;
    std::map<std::string, Rendering> m_cache;
    std::size_t m_cacheBytes = 0;
};

} // namespace relmap::backend
