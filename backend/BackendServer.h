#pragma once

#include "backend/BackendOptions.h"

#include <memory>
#include <set>
#include <string>

namespace relmap::backend {

class AccountService;
class AccountStore;
class AuthApi;
class DatabaseApi;
class FairServer;
class IdTokens;
class Mailer;
class PasswordHasher;
class PublicPages;
class Rules;
class TreeStore;

// The whole back end in one object: storage in the data folder, the accounts and database
// APIs, and the HTTP server. Tests run it in-process on a loopback port.
class BackendServer
{
public:
    // Throws std::runtime_error when the data folder, the rules or the databases are unusable.
    explicit BackendServer(BackendOptions options);
    ~BackendServer();

    // Binds the listening socket; returns the port (the free one picked for port 0).
    int bind();
    // Serves until stop(); returns false if serving failed.
    bool run();
    void stop();
    // Blocks until the server accepts connections (after run() started elsewhere).
    void waitUntilReady() const;

    int port() const { return m_port; }
    // The Host names requests may carry: loopback, the listen address, the public address's host
    // and the extra names of the options.
    static std::set<std::string> acceptedHosts(const BackendOptions &options);
    const BackendOptions &options() const { return m_options; }

private:
    void installRoutes();

    BackendOptions m_options;
    int m_port = 0;
    int m_listenSocket = -1;
    std::unique_ptr<FairServer> m_http;
    std::unique_ptr<Rules> m_rules;
    std::unique_ptr<TreeStore> m_tree;
    std::unique_ptr<AccountStore> m_accounts;
    std::unique_ptr<IdTokens> m_tokens;
    std::unique_ptr<PasswordHasher> m_hasher;
    std::unique_ptr<Mailer> m_mailer;
    std::unique_ptr<AccountService> m_service;
    std::unique_ptr<DatabaseApi> m_database;
    std::unique_ptr<AuthApi> m_auth;
    std::unique_ptr<PublicPages> m_pages;
};

} // namespace relmap::backend
