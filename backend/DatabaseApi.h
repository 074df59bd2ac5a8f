#pragma once

#include "backend/BackendOptions.h"
#include "backend/IdTokens.h"
#include "backend/PushId.h"
#include "backend/Rules.h"
#include "backend/TreeStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace relmap {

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
    PushId m_pushIds;
};

} // namespace relmap
