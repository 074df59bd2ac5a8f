/*
 * Assembles storage, accounts, database access and pages behind one HTTP server. The setup has two
 * stages because links need the real port: the constructor prepares the data folder, key, rules,
 * stores and server object, then bind() takes the socket, completes the public address, creates
 * the parts that receive it and registers the routes. Callers therefore construct, bind and run,
 * and stop() ends the serving. Host and Origin are checked before a request is routed, and error
 * responses without a body get a JSON one chosen by path.
 */
#include "backend/BackendServer.h"

#include "backend/AccountService.h"
#include "backend/AccountStore.h"
#include "backend/AuthApi.h"
#include "backend/BuiltinRules.h"
#include "backend/DatabaseApi.h"
#include "backend/FairServer.h"
#include "backend/FileUtil.h"
#include "backend/IdTokens.h"
#include "backend/Mailer.h"
#include "backend/PasswordHasher.h"
#include "backend/PublicPages.h"
#include "backend/Rules.h"
#include "backend/TreeStore.h"

#include <filesystem>
#include <httplib.h>
#include <iostream>
#include <set>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>

namespace relmap::backend {

namespace {

// The casts are needed because isspace is undefined for negative char values. An all-blank text
// ends up empty, which the constructor treats like a missing key.
std::string trimmed(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.erase(text.begin());
    return text;
}

// Picks one source in this order: the file named in the options, rules.json in the data folder,
// the built-in text. A chosen file that cannot be read or parsed throws instead of falling back,
// so the server never starts under other rules than the ones selected.
Rules loadRules(const BackendOptions &options)
{
    std::string text = BuiltinRules;
    std::string source = "the built-in rules";
    const std::string dataRules = options.dataDir + "/rules.json";
    if (!options.rulesFile.empty() || std::filesystem::exists(dataRules)) {
        source = options.rulesFile.empty() ? dataRules : options.rulesFile;
        const auto file = FileUtil::read(source);
        if (!file)
            throw std::runtime_error("cannot read the rules file " + source);
        text = *file;
    }
    std::string error;
    auto rules = Rules::fromText(text, error);
    if (!rules)
        throw std::runtime_error(source + ": " + error);
    return std::move(*rules);
}

bool isAuthPath(const std::string &path)
{
    return path.starts_with("/identitytoolkit.googleapis.com/") ||
           path.starts_with("/securetoken.googleapis.com/") || path.starts_with("/emulator/");
}

// The name part of a Host header or of an address's authority, lower case, brackets kept.
std::string hostName(std::string_view authority)
{
    // Without a closing bracket find gives npos, and npos + 1 wraps to 0, which the next line
    // reads as "take everything". Otherwise [::1]:8080 gives end 5 and [::1], and Example.org:80
    // gives end 11 and example.org.
    const std::size_t end = authority.starts_with('[') ? authority.find(']') + 1 : authority.find(':');
    std::string name(authority.substr(0, end == 0 ? std::string_view::npos : end));
    for (char &c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// A body in the form the client of the path reads: the accounts envelope or the database's.
void setError(const httplib::Request &request, httplib::Response &response, const std::string &message)
{
    // Code and reason are read from response.status, so the caller must set it first. A 413 on an
    // accounts path, for instance, gets the reason "invalid".
    if (isAuthPath(request.path)) {
        const nlohmann::json error = {{"message", message},
                                      {"reason", response.status == 404   ? "notFound"
                                                 : response.status == 403 ? "forbidden"
                                                                          : "invalid"}};
        response.set_content(
            nlohmann::json{{"error", {{"code", response.status}, {"message", message}, {"errors", {error}}}}}
                .dump(),
            "application/json; charset=utf-8");
    } else {
        response.set_content(nlohmann::json{{"error", message}}.dump(), "application/json; charset=utf-8");
    }
}

} // namespace

std::set<std::string> BackendServer::acceptedHosts(const BackendOptions &options)
{
    std::set<std::string> hosts = {"localhost", "127.0.0.1", "[::1]"};
    // A bare IPv6 address gets brackets first, as Host headers carry them and hostName would
    // otherwise cut fe80::1 at its first colon to fe80.
    if (options.host != "0.0.0.0" && options.host != "::" && !options.host.empty())
        hosts.insert(hostName(options.host.find(':') != std::string::npos && !options.host.starts_with('[')
                                  ? "[" + options.host + "]"
                                  : options.host));
    // Scheme and path are cut off here and the port by hostName, so an authority of
    // example.org:8443 adds example.org. An address without "://" adds nothing.
    if (const auto scheme = options.publicUrl.find("://"); scheme != std::string::npos) {
        const std::string_view rest = std::string_view(options.publicUrl).substr(scheme + 3);
        hosts.insert(hostName(rest.substr(0, rest.find('/'))));
    }
    for (const auto &name : options.allowedHosts)
        hosts.insert(hostName(name));
    return hosts;
}

BackendServer::BackendServer(BackendOptions options) : m_options(std::move(options))
{
    FileUtil::makeOwnerOnlyFolder(m_options.dataDir);
    // A key from the options is used as given and not stored. Otherwise the file decides, and if
    // it is missing or blank the default key is written to it, so the next start reads the same
    // one.
    if (m_options.apiKey.empty()) {
        const std::string keyFile = m_options.dataDir + "/api-key";
        const auto stored = FileUtil::read(keyFile);
        m_options.apiKey = stored ? trimmed(*stored) : std::string();
        if (m_options.apiKey.empty()) {
            m_options.apiKey = "local-key";
            FileUtil::writeAtomically(keyFile, m_options.apiKey + "\n");
        }
    }
    // Loaded before the databases are opened, so a bad rules file ends the start early. Further
    // down, m_accounts has to exist before m_tokens, which is built on it.
    m_rules = std::make_unique<Rules>(loadRules(m_options));
    m_tree = std::make_unique<TreeStore>(m_options.dataDir + "/database.sqlite");
    m_accounts = std::make_unique<AccountStore>(m_options.dataDir + "/accounts.sqlite");
    m_tokens = std::make_unique<IdTokens>(m_options, *m_accounts,
                                          TokenSigner::fromKeyFile(m_options.dataDir + "/token-signing.key"));
    m_hasher = std::make_unique<PasswordHasher>(m_options.hashCost, m_options.hashThreads);
    FairServer::Limits limits;
    limits.maxThreads = std::size_t(m_options.threads);
    limits.connectionsPerAddress = m_options.connectionsPerAddress;
    limits.headerTimeoutSeconds = m_options.headerTimeoutSeconds;
    // A trusted proxy brings many clients in over one address, and the per-address bound would
    // count them as one.
    limits.unbounded = m_options.trustedProxies;
    m_http = std::make_unique<FairServer>(std::move(limits));
    m_http->set_read_timeout(m_options.headerTimeoutSeconds);
    m_http->set_payload_max_length(m_options.maxBodyBytes);
    m_http->set_keep_alive_max_count(1000);
    // The listening socket is remembered so that its backlog can be raised after binding:
    // the library listens with a backlog of 5, and a burst of new clients then sees dropped
    // connections.
    m_http->set_socket_options([this](socket_t socket) {
        // Setting this callback replaces the library's default one, so the defaults are applied by
        // hand.
        httplib::default_socket_options(socket);
        m_listenSocket = int(socket);
    });
}

BackendServer::~BackendServer()
{
    stop();
}

int BackendServer::bind()
{
    if (m_options.port == 0)
        m_port = m_http->bind_to_any_port(m_options.host);
    else
        m_port = m_http->bind_to_port(m_options.host, m_options.port) ? m_options.port : -1;
    // A second listen() on a socket that already listens only changes its backlog. The socket
    // number was stored by the callback during the bind.
    if (m_port > 0 && m_listenSocket >= 0)
        ::listen(m_listenSocket, SOMAXCONN);
    if (m_port <= 0)
        throw std::runtime_error("cannot listen on " + m_options.host + ":" + std::to_string(m_options.port));
    // Copied before the default is filled in, so PublicPages receives an empty text when no
    // address was configured.
    const std::string givenPublicUrl = m_options.publicUrl;
    // With port 0 in the options the real number is known only now, so this cannot move into the
    // constructor.
    if (m_options.publicUrl.empty())
        m_options.publicUrl = "http://" + m_options.host + ":" + std::to_string(m_port);
    m_mailer = std::make_unique<Mailer>(m_options, *m_accounts);
    m_database = std::make_unique<DatabaseApi>(m_options, *m_tree, *m_rules, *m_tokens);
    // The service is handed the mailer, and AuthApi keeps a reference to the service, so the order
    // is fixed. installRoutes() comes last because it dereferences the three objects that register
    // routes.
    m_service = std::make_unique<AccountService>(m_options, *m_accounts, *m_tokens, *m_hasher, *m_mailer);
    m_auth = std::make_unique<AuthApi>(m_options, *m_service);
    m_pages = std::make_unique<PublicPages>(m_options, *m_tree, givenPublicUrl);
    installRoutes();
    return m_port;
}

bool BackendServer::run()
{
    return m_http->serve();
}

void BackendServer::stop()
{
    if (m_http)
        m_http->stopServing();
}

void BackendServer::waitUntilReady() const
{
    // Polls without a deadline, so another thread must be in run() or about to enter it.
    while (!m_http->isServing())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void BackendServer::installRoutes()
{
    m_http->Get("/health", [this](const httplib::Request &, httplib::Response &response) {
        response.set_content(nlohmann::json{{"status", "ok"}, {"project", m_options.project}}.dump(),
                             "application/json; charset=utf-8");
    });
    m_database->install(*m_http);
    m_auth->install(*m_http);
    m_pages->install(*m_http);

    // Answers preflight requests for all paths. The pre-routing handler has already judged the
    // origin, so the headers asked for are simply granted.
    m_http->Options(".*", [](const httplib::Request &request, httplib::Response &response) {
        response.status = 204;
        response.set_header("Access-Control-Allow-Methods", "GET, PUT, POST, PATCH, DELETE, OPTIONS");
        const std::string headers = request.get_header_value("Access-Control-Request-Headers");
        response.set_header("Access-Control-Allow-Headers", headers.empty() ? "Content-Type" : headers);
        response.set_header("Access-Control-Max-Age", "3600");
    });
    // A page in the user's browser must not reach a loopback back end: not through CORS (only
    // the origins of the setting), and not through a name of its own that resolves to loopback
    // (DNS rebinding), which shows in the Host header.
    m_http->set_pre_routing_handler([this, hosts = acceptedHosts(m_options)](const httplib::Request &request,
                                                                            httplib::Response &response) {
        // The accepted names were computed once, after bind() had completed the public address. A
        // request without a Host header passes; other.example:8080 is cut to other.example and
        // refused unless listed.
        const std::string host = request.get_header_value("Host");
        if (!host.empty() && !hosts.contains(hostName(host))) {
            response.status = 403;
            setError(request, response, "Host not served here");
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string origin = request.get_header_value("Origin");
        // The text must equal a configured origin exactly, scheme and port included. A request
        // without the header passes, as clients other than browsers usually send none.
        if (!origin.empty() && std::find(m_options.corsOrigins.begin(), m_options.corsOrigins.end(), origin) ==
                                   m_options.corsOrigins.end()) {
            response.status = 403;
            setError(request, response, "Origin not allowed");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_http->set_post_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        const std::string origin = request.get_header_value("Origin");
        if (std::find(m_options.corsOrigins.begin(), m_options.corsOrigins.end(), origin) !=
            m_options.corsOrigins.end()) {
            // The header can name a single origin, so the matching one is echoed; Vary keeps a
            // cache from giving that answer to a page of another origin.
            response.set_header("Access-Control-Allow-Origin", origin);
            response.set_header("Vary", "Origin");
        }
    });
    // Errors that never reached a handler (oversized bodies, unknown paths) still get a body
    // in the form the client of that path can read.
    m_http->set_error_handler([](const httplib::Request &request, httplib::Response &response) {
        // The library also calls this for error responses whose handler wrote its own body, which
        // must stay.
        if (!response.body.empty())
            return;
        setError(request, response,
                 response.status == 413   ? "Request body too large"
                 : response.status == 404 ? "Not Found"
                                          : "Request failed");
    });
    m_http->set_exception_handler([](const httplib::Request &request, httplib::Response &response,
                                     std::exception_ptr exception) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception &e) {
            what = e.what();
        } catch (...) {
        }
        // The cause goes to standard error, while the client gets a fixed text. Anything thrown
        // that is not a std::exception is logged as "unknown error".
        std::cerr << "relmap-backend: " << request.method << ' ' << request.path << ": " << what << std::endl;
        response.status = 500;
        response.set_content(nlohmann::json{{"error", "Internal server error"}}.dump(),
                             "application/json; charset=utf-8");
    });
}

} // namespace relmap::backend
