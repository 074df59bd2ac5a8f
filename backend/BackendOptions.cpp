/*
 * Turns the command line into one options value and answers questions derived from it, such as the
 * address a client counts under or the warnings for the operator. Parsing starts from the struct's
 * defaults, overwrites them in argument order and stops at the first bad argument with an error
 * text. A table of setters covers limits that share one check, while a chain of name comparisons
 * handles the rest. The queries are const and read the fields as they stand at the call.
 */
#include "backend/BackendOptions.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string_view>

namespace relmap::backend {

namespace {

// Caps a 64-bit value so that narrowing to int cannot overflow: 5000000000 becomes 1000000000.
// Only the upper end is bounded, which is enough because fromArguments refuses values below 1
// before a setter runs.
int clampedInt(std::int64_t n)
{
    return int(std::min<std::int64_t>(n, 1'000'000'000));
}

} // namespace

std::int64_t BackendOptions::nowMs() const
{
    if (clockMs)
        return clockMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Compares text, with no name lookup. Both spellings of the IPv6 address are needed because
// --listen keeps the host as typed: [::1]:8080 gives [::1], and ::1:8080 gives ::1.
bool BackendOptions::isLoopback() const
{
    return host == "localhost" || host == "::1" || host == "[::1]" || host.starts_with("127.");
}

std::string BackendOptions::clientAddress(const std::string &peer, const std::string &forwardedFor) const
{
    // The header counts only when the peer itself is listed, by exact text; otherwise a client
    // could write any address into it and escape the per-client limits.
    if (forwardedFor.empty() || std::find(trustedProxies.begin(), trustedProxies.end(), peer) == trustedProxies.end())
        return peer;
    const auto comma = forwardedFor.rfind(',');
    std::string last = forwardedFor.substr(comma == std::string::npos ? 0 : comma + 1);
    std::erase_if(last, [](char c) { return c == ' ' || c == '\t'; });
    return last.empty() ? peer : last;
}

std::vector<std::string> BackendOptions::warnings() const
{
    std::vector<std::string> out;
    // Tested before the loopback return, so this warning appears for a local address as well.
    if (development)
        out.push_back("--development serves every mail code at /emulator/v1/...: anyone who can reach this "
                      "back end can take over any account. Never use it in production.");
    if (isLoopback())
        return out;
    if (!publicUrl.starts_with("https://"))
        out.push_back("listening on " + host +
                      " beyond loopback without --public-url https://...: passwords and tokens would "
                      "cross the network in the clear. Put a TLS proxy in front and give its address.");
    if (smtpUrl.empty())
        out.push_back("listening on " + host +
                      " beyond loopback without --smtp-url: mails stay in the outbox of the data folder "
                      "and never reach their owners.");
    return out;
}

const char *BackendOptions::usage()
{
    // Adjacent literals join into one constant string, which the caller must not free. The
    // defaults are written out by hand and have to follow the member initializers: 33554432 is 32
    // << 20, and 104857600 is 100 << 20.
    return "usage: relmap-backend --data-dir DIR [options]\n"
           "  --listen HOST:PORT     address to serve on (default 127.0.0.1:0; port 0 picks a free one,\n"
           "                         printed on the first line of standard output)\n"
           "  --data-dir DIR         where the databases, the signing key and the outbox live\n"
           "  --project ID           project id in tokens and outbox paths (default relmap-local)\n"
           "  --rules FILE           database access rules (default: backend/rules.json of the sources)\n"
           "  --api-key KEY          API key clients must send (default: DIR/api-key, created as local-key)\n"
           "  --public-url URL       base address of the links in mails (default http://HOST:PORT)\n"
           "  --hash-cost interactive|test   password hashing cost (test: fast, for tests only)\n"
           "  --max-body BYTES       largest request body (default 33554432)\n"
           "  --threads N            most threads serving connections at once (default 1024)\n"
           "  --connections-per-address N   open connections one client address may hold (64)\n"
           "  --header-timeout SECONDS      time to send a request header, and each part of a body (10)\n"
           "  --hash-threads N       threads hashing passwords (4)\n"
           "  --email-privacy on|off off: EMAIL_NOT_FOUND / INVALID_PASSWORD instead of "
           "INVALID_LOGIN_CREDENTIALS\n"
           "  --smtp-url URL         send mails through this SMTP server (password in RELMAP_SMTP_PASSWORD)\n"
           "  --smtp-from ADDRESS, --smtp-user NAME\n"
           "  --development          serve /emulator/v1/... (every mail code): tests and local demos only\n"
           "  --cors-origin ORIGIN   let web pages of ORIGIN call it (repeatable; none by default)\n"
           "  --allowed-host NAME    take requests for Host NAME too (repeatable; the listen address,\n"
           "                         localhost, 127.0.0.1, [::1] and the --public-url host always)\n"
           "  --trusted-proxy ADDR   a proxy in front whose X-Forwarded-For names the client (repeatable)\n"
           "  --sign-in-attempts N   failed sign-ins per account and client address in 5 minutes (5)\n"
           "  --sign-in-attempts-per-address N   failed sign-ins per client address in 5 minutes (50)\n"
           "  --sign-ups-per-address N           sign-ups per client address in an hour (20)\n"
           "  --mails-per-address N  reset and verification mails per e-mail address in an hour (5)\n"
           "  --quota-bytes N        database bytes one user may keep (104857600)\n"
           "  --recent-sign-in-seconds N   how recent a sign-in account deletion and e-mail or\n"
           "                         password changes need (300)\n";
}

// A repeated option overwrites its earlier value, except for the list options, which append. On an
// error the values gathered so far are dropped.
std::optional<BackendOptions> BackendOptions::fromArguments(int argc, char **argv, std::string &error)
{
    BackendOptions options;
    // Succeeds only if the whole text is a number that fits the type of out: "80x", "+80", an
    // empty text and an overflowing value fail, as does "-1" for an unsigned target. Range checks
    // are left to the caller.
    auto number = [](std::string_view text, auto &out) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    };
    using Setter = void (*)(BackendOptions &, std::int64_t);
    // Built once, on the first call. The keys view string literals, which live as long as the
    // program, and the lambdas capture nothing, so they convert to plain function pointers.
    static const std::map<std::string_view, Setter> limits = {
        {"--sign-in-attempts", [](BackendOptions &o, std::int64_t n) { o.signInAttempts = clampedInt(n); }},
        {"--sign-in-attempts-per-address",
         [](BackendOptions &o, std::int64_t n) { o.signInAttemptsPerAddress = clampedInt(n); }},
        {"--sign-ups-per-address", [](BackendOptions &o, std::int64_t n) { o.signUpsPerAddress = clampedInt(n); }},
        {"--mails-per-address", [](BackendOptions &o, std::int64_t n) { o.mailsPerAddress = clampedInt(n); }},
        {"--quota-bytes", [](BackendOptions &o, std::int64_t n) { o.quotaBytes = n; }},
        {"--connections-per-address",
         [](BackendOptions &o, std::int64_t n) { o.connectionsPerAddress = clampedInt(n); }},
        {"--header-timeout", [](BackendOptions &o, std::int64_t n) { o.headerTimeoutSeconds = clampedInt(n); }},
        {"--hash-threads", [](BackendOptions &o, std::int64_t n) { o.hashThreads = std::min(clampedInt(n), 256); }},
        {"--recent-sign-in-seconds", [](BackendOptions &o, std::int64_t n) { o.recentSignInMs = n * 1000; }},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            error = "help";
            return std::nullopt;
        }
        // Handled before the check for a following value because this switch takes none.
        if (name == "--development") {
            options.development = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return std::nullopt;
        }
        // Moves i onto the value, so the loop's own ++i reaches the next option. The value is
        // taken whatever it looks like, even with leading dashes.
        const std::string value = argv[++i];
        if (name == "--listen") {
            // The last colon is the one before the port, which keeps an IPv6 host whole:
            // [::1]:8080 splits into [::1] and 8080.
            const auto colon = value.rfind(':');
            if (colon == std::string::npos ||
                !number(std::string_view(value).substr(colon + 1), options.port) || options.port < 0 ||
                options.port > 65535) {
                error = "--listen takes HOST:PORT";
                return std::nullopt;
            }
            options.host = value.substr(0, colon);
        } else if (name == "--data-dir") {
            options.dataDir = value;
        } else if (name == "--project") {
            options.project = value;
        } else if (name == "--rules") {
            options.rulesFile = value;
        } else if (name == "--api-key") {
            options.apiKey = value;
        } else if (name == "--public-url") {
            options.publicUrl = value;
        } else if (name == "--hash-cost") {
            if (value != "interactive" && value != "test") {
                error = "--hash-cost takes interactive or test";
                return std::nullopt;
            }
            options.hashCost = value == "test" ? HashCost::Test : HashCost::Interactive;
        } else if (name == "--max-body") {
            if (!number(value, options.maxBodyBytes) || options.maxBodyBytes == 0) {
                error = "--max-body takes a number of bytes";
                return std::nullopt;
            }
        } else if (name == "--threads") {
            if (!number(value, options.threads) || options.threads < 1 || options.threads > 16384) {
                error = "--threads takes a number from 1 to 16384";
                return std::nullopt;
            }
        } else if (name == "--email-privacy") {
            options.emailPrivacy = value != "off";
        } else if (const auto limit = limits.find(name); limit != limits.end()) {
            std::int64_t n = 0;
            // Zero is refused along with negative numbers, so each setter in the table receives at
            // least 1.
            if (!number(value, n) || n < 1) {
                error = std::string(name) + " takes a positive number";
                return std::nullopt;
            }
            limit->second(options, n);
        } else if (name == "--cors-origin") {
            options.corsOrigins.push_back(value);
        } else if (name == "--trusted-proxy") {
            options.trustedProxies.push_back(value);
        } else if (name == "--allowed-host") {
            options.allowedHosts.push_back(value);
        } else if (name == "--smtp-url") {
            options.smtpUrl = value;
        } else if (name == "--smtp-from") {
            options.smtpFrom = value;
        } else if (name == "--smtp-user") {
            options.smtpUser = value;
        } else {
            error = "unknown option " + std::string(name);
            return std::nullopt;
        }
    }
    // Checked after the loop since options may come in any order; an empty value given for it
    // fails as well.
    if (options.dataDir.empty()) {
        error = "--data-dir is required";
        return std::nullopt;
    }
    if (const char *password = std::getenv("RELMAP_SMTP_PASSWORD"))
        options.smtpPassword = password;
    return options;
}

} // namespace relmap::backend
