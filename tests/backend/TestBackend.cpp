/*
 * Runs a back end server on a thread of its own and talks to it over loopback HTTP, as an outside
 * client would. The constructor fills m_options and calls start(), which hands the server a copy,
 * so a test's change through options() takes effect at the next restart. The clock is different:
 * the server reads m_clock through a callback, so advance() acts at once. Requests go through
 * request(); the account, token and database helpers build its target and body, and the sign-up,
 * sign-in and mail code helpers pick values from the replies.
 */
#include "TestBackend.h"

#include "backend/PublicPages.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace relmap::backend::test {

TestBackend::TestBackend(const std::string &rules) : m_clock(1'800'000'000'000)
{
    std::random_device random;
    // A random part in the name keeps test processes that run side by side out of each other's
    // data.
    m_dataDir = std::filesystem::temp_directory_path() / ("relmap-backend-test-" + std::to_string(random()));
    std::filesystem::create_directories(m_dataDir);
    m_options.dataDir = m_dataDir.string();
    m_options.hashCost = BackendOptions::HashCost::Test;
    m_options.threads = 8;
    // The callback holds this, so the object must stay where it is while the server runs. m_clock
    // is atomic because server threads may read it while a test advances it.
    m_options.clockMs = [this] { return m_clock.load(); };
    // Tests read mail codes from the outbox listing and sign up many users from one address;
    // the tests of the limits lower them again.
    m_options.development = true;
    m_options.signUpsPerAddress = m_options.mailsPerAddress = 1'000'000;
    m_options.signInAttemptsPerAddress = 1'000'000;
    if (!rules.empty()) {
        m_options.rulesFile = (m_dataDir / "test-rules.json").string();
        // The temporary stream closes at the end of this statement, so the rules are fully on disk
        // before start().
        std::ofstream(m_options.rulesFile) << rules;
    }
    start();
}

TestBackend::~TestBackend()
{
    // The server has to be down before its data folder is removed.
    stop();
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_dataDir, ignored);
}

void TestBackend::start()
{
    BackendOptions options = m_options;
    options.port = m_port; // a restart comes back on the same port
    m_server = std::make_unique<BackendServer>(options);
    // m_port is 0 for the first start; from then on it holds the port bind() returned, which the
    // next start asks for again.
    m_port = m_server->bind();
    m_thread = std::thread([this] { m_server->run(); });
    // Without this wait a caller could send its first request before the server is ready for it.
    m_server->waitUntilReady();
}

void TestBackend::stop()
{
    // Makes a second stop harmless, such as the destructor's after a test has stopped the server
    // itself.
    if (!m_server)
        return;
    // The order matters: stop() lets run() return, join() waits for that, and then nothing uses
    // the server that reset() destroys.
    m_server->stop();
    m_thread.join();
    m_server.reset();
}

TestBackend::Reply TestBackend::request(const std::string &method, const std::string &target,
                                        const std::string &body, const httplib::Headers &headers,
                                        const std::string &contentType)
{
    // A new client for each request carries no connection over a restart.
    httplib::Client client("127.0.0.1", m_port);
    client.set_read_timeout(30, 0);
    // A method not named here is sent as POST. GET drops body and contentType.
    httplib::Result result =
        method == "GET"      ? client.Get(target.c_str(), headers)
        : method == "PUT"    ? client.Put(target.c_str(), headers, body, contentType.c_str())
        : method == "PATCH"  ? client.Patch(target.c_str(), headers, body, contentType.c_str())
        : method == "DELETE" ? client.Delete(target.c_str(), headers, body, contentType.c_str())
                             : client.Post(target.c_str(), headers, body, contentType.c_str());
    // Only a missing answer throws; an error status comes back as a normal reply for the test to
    // check.
    if (!result)
        throw std::runtime_error("no answer to " + method + " " + target);
    Reply reply;
    reply.status = result->status;
    reply.text = result->body;
    reply.headers = result->headers;
    // With exceptions off, a body that is not JSON gives a discarded value, for which is_object()
    // is false; text still has the raw answer.
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    return reply;
}

TestBackend::Reply TestBackend::accounts(const std::string &operation, const nlohmann::json &body)
{
    return request("POST", "/identitytoolkit.googleapis.com/v1/accounts:" + operation + "?key=local-key",
                   body.dump());
}

TestBackend::Reply TestBackend::refresh(const std::string &refreshToken)
{
    return request("POST", "/securetoken.googleapis.com/v1/token?key=local-key",
                   "grant_type=refresh_token&refresh_token=" + encode(refreshToken), {},
                   "application/x-www-form-urlencoded");
}

TestBackend::Reply TestBackend::db(const std::string &method, const std::string &path,
                                   const std::string &token, const std::string &body,
                                   const std::string &query, const httplib::Headers &headers)
{
    // Path "/users/u1", token "T" and query "shallow=true" give
    // "/users/u1.json?auth=T&shallow=true". The query goes in as it is, so the caller encodes its
    // values.
    std::string target = path + ".json";
    std::string params = token.empty() ? std::string() : "auth=" + token;
    if (!query.empty())
        params += (params.empty() ? "" : "&") + query;
    if (!params.empty())
        target += "?" + params;
    return request(method, target, body, headers);
}

TestBackend::Account TestBackend::signUp(const std::string &email, const std::string &password)
{
    const auto reply =
        accounts("signUp", {{"email", email}, {"password", password}, {"returnSecureToken", true}});
    if (reply.status != 200)
        throw std::runtime_error("sign-up failed: " + reply.text);
    return {reply.body["localId"], reply.body["idToken"], reply.body["refreshToken"]};
}

TestBackend::Account TestBackend::signIn(const std::string &email, const std::string &password)
{
    const auto reply = accounts("signInWithPassword", {{"email", email}, {"password", password}});
    if (reply.status != 200)
        throw std::runtime_error("sign-in failed: " + reply.text);
    return {reply.body["localId"], reply.body["idToken"], reply.body["refreshToken"]};
}

std::string TestBackend::codeFor(const std::string &email, const std::string &requestType)
{
    const auto reply = request("GET", "/emulator/v1/projects/" + m_options.project + "/oobCodes");
    // Each match overwrites the one before, so the last in the listing is returned; with no match
    // the code stays empty.
    std::string code;
    if (!reply.body.is_object() || !reply.body.contains("oobCodes"))
        return code; // the listing is off without the development flag
    for (const auto &entry : reply.body["oobCodes"]) {
        if (entry["email"] == email && entry["requestType"] == requestType)
            code = entry["oobCode"];
    }
    return code;
}

std::string TestBackend::encode(const std::string &text)
{
    return PublicPages::encodedPart(text);
}

} // namespace relmap::backend::test
