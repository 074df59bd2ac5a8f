#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace relmap::backend {

// Everything relmap-backend can be told on its command line.
struct BackendOptions
{
    enum class HashCost { Interactive, Test };

    std::string host = "127.0.0.1";
    int port = 0; // 0 picks a free port
    std::string dataDir;
    std::string project = "relmap-local";
    std::string rulesFile; // empty: the rules.json next to the program's sources
    std::string apiKey;    // empty: read from DATA/api-key, created as "local-key"
    std::string publicUrl; // base of links in mails; empty: http://HOST:PORT
    HashCost hashCost = HashCost::Interactive;
    std::size_t maxBodyBytes = 32u << 20;
    // Fairness: a connection gets a thread once its first request header has arrived, threads
    // grow with the connections up to this many, and one client address holds only so many.
    int threads = 1024;
    int connectionsPerAddress = 64; // trusted proxies are not bounded
    int headerTimeoutSeconds = 10;  // to send a request header, and to send each part of a request
    int hashThreads = 4;
    bool emailPrivacy = true; // INVALID_LOGIN_CREDENTIALS instead of telling which half was wrong
    // Serves /emulator/..., which lists every mail code: for tests and local demos only.
    bool development = false;
    std::vector<std::string> corsOrigins;  // origins whose pages may call it; none by default
    std::vector<std::string> allowedHosts; // Host names taken beside the listen address and loopback
    // Proxies (the TLS one in front) whose X-Forwarded-For names the real client.
    std::vector<std::string> trustedProxies;

    // Limits on what one client can do, counted in windows of the given length.
    int signInAttempts = 5; // failures per account and client address within signInWindowMs
    int signInAttemptsPerAddress = 50; // failures per client address over all accounts
    std::int64_t signInWindowMs = 5 * 60 * 1000;
    int signUpsPerAddress = 20; // per client address within limitWindowMs
    int mailsPerAddress = 5;    // reset and verification mails per e-mail address
    std::int64_t limitWindowMs = 60 * 60 * 1000;
    std::int64_t quotaBytes = std::int64_t(100) << 20; // what one user may keep in the database
    std::int64_t recentSignInMs = 5 * 60 * 1000; // sensitive changes need a sign-in this recent
    std::string smtpUrl; // smtp://host:port or smtps://...; empty: mails go to the outbox
    std::string smtpFrom = "noreply@localhost";
    std::string smtpUser; // the password comes from RELMAP_SMTP_PASSWORD, never the command line
    std::string smtpPassword;
    std::function<std::int64_t()> clockMs; // tests move time; empty: the system clock

    std::int64_t nowMs() const;
    // Said on standard error at start: ways this configuration is unsafe.
    std::vector<std::string> warnings() const;
    bool isLoopback() const;
    // The address the per-client limits count: the peer, or the client a trusted proxy names
    // last in X-Forwarded-For (the entries before it are the client's own say).
    std::string clientAddress(const std::string &peer, const std::string &forwardedFor) const;

    // nullopt and error set for a bad command line; "help" in error for --help.
    static std::optional<BackendOptions> fromArguments(int argc, char **argv, std::string &error);
    static const char *usage();
};

} // namespace relmap::backend
