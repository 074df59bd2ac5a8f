#pragma once

#include "backend/BackendServer.h"

#include <atomic>
#include <filesystem>
#include <httplib.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace relmap::backend::test {

// A back end running in this process on a loopback port, with its own data folder, fast
// password hashing and a clock the test moves.
class TestBackend
{
public:
    struct Reply
    {
        int status = 0;
        nlohmann::json body;
        std::string text;
        httplib::Headers headers;
    };
    // The database's error form: {"error": "text"}.
    static bool hasErrorText(const nlohmann::json &body)
    {
        return body.is_object() && body.contains("error") && body["error"].is_string();
    }
    struct Account
    {
        std::string uid;
        std::string idToken;
        std::string refreshToken;
    };

    // rules: a rules document; empty for the shipped rules.
    explicit TestBackend(const std::string &rules = {});
    ~TestBackend();

    void start();
    void stop();
    void restart()
    {
        stop();
        start();
    }

    void advance(std::int64_t ms) { m_clock += ms; }
    std::int64_t now() const { return m_clock; }
    BackendOptions &options() { return m_options; }
    const std::filesystem::path &dataDir() const { return m_dataDir; }
    int port() const { return m_port; }

    Reply request(const std::string &method, const std::string &target, const std::string &body = {},
                  const httplib::Headers &headers = {}, const std::string &contentType = "application/json");
    // POST /identitytoolkit.googleapis.com/v1/accounts:OPERATION?key=...
    Reply accounts(const std::string &operation, const nlohmann::json &body);
    Reply refresh(const std::string &refreshToken);
    // METHOD /PATH.json?auth=TOKEN&QUERY
    Reply db(const std::string &method, const std::string &path, const std::string &token = {},
             const std::string &body = {}, const std::string &query = {},
             const httplib::Headers &headers = {});

    Account signUp(const std::string &email, const std::string &password = "secret1");
    Account signIn(const std::string &email, const std::string &password = "secret1");
    // The newest code of a kind sent to an address, from the outbox listing.
    std::string codeFor(const std::string &email, const std::string &requestType);

    static std::string encode(const std::string &text);

private:
    BackendOptions m_options;
    std::filesystem::path m_dataDir;
    std::atomic<std::int64_t> m_clock;
    std::unique_ptr<BackendServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace relmap::backend::test
