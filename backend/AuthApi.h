#pragma once

#include "backend/AccountService.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace relmap::backend {

// The identity-toolkit and secure-token REST forms, the outbox listing and the mail action
// page, on top of AccountService.
class AuthApi
{
public:
    AuthApi(const BackendOptions &options, AccountService &service);

    void install(httplib::Server &server);

    // {"error":{"code":..,"message":..,"errors":[..]}}, the envelope clients split on " : ".
    static void sendError(httplib::Response &response, int status, const std::string &message,
                          const std::string &statusText = {});

private:
    bool checkApiKey(const httplib::Request &request, httplib::Response &response) const;
    void accounts(const httplib::Request &request, httplib::Response &response, const std::string &operation);
    void token(const httplib::Request &request, httplib::Response &response);
    void actionPage(const httplib::Request &request, httplib::Response &response);

    const BackendOptions &m_options;
    AccountService &m_service;
};

} // namespace relmap::backend
