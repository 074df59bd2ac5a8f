#include "backend/BackendOptions.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>

namespace relmap::backend {

std::int64_t BackendOptions::nowMs() const
{
    if (clockMs)
        return clockMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

const char *BackendOptions::usage()
{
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
           "  --threads N            worker threads (default 64)\n"
           "  --recent-sign-in-seconds N   how recent a sign-in account deletes and sensitive changes\n"
           "                         need (default 300)\n"
           "  --email-privacy on|off off: EMAIL_NOT_FOUND / INVALID_PASSWORD instead of "
           "INVALID_LOGIN_CREDENTIALS\n"
           "  --smtp-url URL         send mails through this SMTP server (password in RELMAP_SMTP_PASSWORD)\n"
           "  --smtp-from ADDRESS, --smtp-user NAME\n";
}

std::optional<BackendOptions> BackendOptions::fromArguments(int argc, char **argv, std::string &error)
{
    BackendOptions options;
    auto number = [](std::string_view text, auto &out) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            error = "help";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (name == "--listen") {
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
        } else if (name == "--recent-sign-in-seconds") {
            std::int64_t seconds = 0;
            if (!number(value, seconds) || seconds < 0) {
                error = "--recent-sign-in-seconds takes a number of seconds";
                return std::nullopt;
            }
            options.recentSignInMs = seconds * 1000;
        } else if (name == "--threads") {
            if (!number(value, options.threads) || options.threads < 1 || options.threads > 1024) {
                error = "--threads takes a number from 1 to 1024";
                return std::nullopt;
            }
        } else if (name == "--email-privacy") {
            options.emailPrivacy = value != "off";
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
    if (options.dataDir.empty()) {
        error = "--data-dir is required";
        return std::nullopt;
    }
    if (const char *password = std::getenv("RELMAP_SMTP_PASSWORD"))
        options.smtpPassword = password;
    return options;
}

} // namespace relmap::backend
