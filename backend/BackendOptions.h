#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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
    int threads = 64;
    bool emailPrivacy = true; // INVALID_LOGIN_CREDENTIALS instead of telling which half was wrong
    int signInAttempts = 5;   // failures per address within signInWindowMs before throttling
    std::int64_t signInWindowMs = 5 * 60 * 1000;
    std::int64_t recentSignInMs = 5 * 60 * 1000; // sensitive changes need a sign-in this recent
    std::string smtpUrl; // smtp://host:port or smtps://...; empty: mails go to the outbox
    std::string smtpFrom = "noreply@localhost";
    std::string smtpUser; // the password comes from RELMAP_SMTP_PASSWORD, never the command line
    std::string smtpPassword;
    std::function<std::int64_t()> clockMs; // tests move time; empty: the system clock

    std::int64_t nowMs() const;

    // nullopt and error set for a bad command line; "help" in error for --help.
    static std::optional<BackendOptions> fromArguments(int argc, char **argv, std::string &error);
    static const char *usage();
};

} // namespace relmap::backend
