#include "backend/AuthApi.h"

#include "backend/ActionPage.h"
#include "backend/JsonLimits.h"

#include <httplib.h>
#include <sodium.h>

namespace relmap::backend {

namespace {

using json = nlohmann::json;

// Nesting limit for the JSON bodies of the account and token calls.
constexpr int MaxBodyDepth = 16;

void sendJson(httplib::Response &response, const json &body)
{
    // The replace handler puts a substitute character where a string is not valid UTF-8; by
    // default dump() would throw there, and the request would get no proper answer.
    response.status = 200;
    response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace),
                         "application/json; charset=utf-8");
}

// sodium_memcmp takes the same time wherever the first difference is, so timing does not tell how
// many leading characters were right. It reads the same number of bytes from both sides, hence the
// size check first.
bool sameSecret(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

AuthApi::AuthApi(const BackendOptions &options, AccountService &service)
    : m_options(options), m_service(service)
{
}

// The message appears twice, at the top and in the errors list, as clients of this API may read
// either. The reason follows from the status: 403 gives "forbidden", 404 "notFound" and anything
// else, 500 included, "invalid". An empty statusText leaves out the status member.
void AuthApi::sendError(httplib::Response &response, int status, const std::string &message,
                        const std::string &statusText)
{
    const std::string reason = status == 403 ? "forbidden" : status == 404 ? "notFound" : "invalid";
    json error = {
        {"code", status},
        {"message", message},
        {"errors", json::array({{{"message", message}, {"domain", "global"}, {"reason", reason}}})}};
    if (!statusText.empty())
        error["status"] = statusText;
    response.status = status;
    response.set_content(json{{"error", error}}.dump(2, ' ', false, json::error_handler_t::replace),
                         "application/json; charset=utf-8");
}

// On false the error response is already written. The header counts only if there is no key
// parameter at all: a present but empty one gives 403 even with a good header. A wrong key gives
// 400.
bool AuthApi::checkApiKey(const httplib::Request &request, httplib::Response &response) const
{
    const std::string key = request.has_param("key") ? request.get_param_value("key")
                                                     : request.get_header_value("x-goog-api-key");
    if (key.empty()) {
        sendError(response, 403, "The request is missing a valid API key.", "PERMISSION_DENIED");
        return false;
    }
    if (!sameSecret(key, m_options.apiKey)) {
        sendError(response, 400, "API key not valid. Please pass a valid API key.", "INVALID_ARGUMENT");
        return false;
    }
    return true;
}

void AuthApi::install(httplib::Server &server)
{
    server.Post(R"(/identitytoolkit\.googleapis\.com/v1/accounts:([A-Za-z]+))",
                [this](const httplib::Request &request, httplib::Response &response) {
                    accounts(request, response, request.matches[1].str());
                });
    server.Post(
        R"(/securetoken\.googleapis\.com/v1/token)",
        [this](const httplib::Request &request, httplib::Response &response) { token(request, response); });
    server.Get(R"(/emulator/v1/projects/([^/]+)/oobCodes)", [this](const httplib::Request &request,
                                                                   httplib::Response &response) {
        if (!m_service.listsCodes()) {
            sendError(response, 404, "Not Found", "NOT_FOUND");
            return;
        }
        // Another project id has no codes, as on the emulator.
        sendJson(response, request.matches[1].str() == m_options.project ? m_service.codeListing()
                                                                         : json{{"oobCodes", json::array()}});
    });
    const auto config = [this](const httplib::Request &request, httplib::Response &response) {
        if (request.method == "PATCH") {
            const auto body = json::parse(request.body, nullptr, false);
            const auto privacy =
                body.is_object()
                    ? body.value("/emailPrivacyConfig/enableImprovedEmailPrivacy"_json_pointer, json())
                    : json();
            if (privacy.is_boolean())
                m_service.setEmailPrivacy(privacy.get<bool>());
        }
        sendJson(response,
                 json{{"signIn", {{"allowDuplicateEmails", false}}},
                      {"emailPrivacyConfig", {{"enableImprovedEmailPrivacy", m_service.emailPrivacy()}}}});
    };
    if (m_options.development) {
        server.Get(R"(/emulator/v1/projects/[^/]+/config)", config);
        server.Patch(R"(/emulator/v1/projects/[^/]+/config)", config);
    }
    server.Get("/__/auth/action", [this](const httplib::Request &request, httplib::Response &response) {
        actionPage(request, response);
    });
    server.Post("/__/auth/action", [this](const httplib::Request &request, httplib::Response &response) {
        actionPage(request, response);
    });
}

void AuthApi::accounts(const httplib::Request &request, httplib::Response &response,
                       const std::string &operation)
{
    using Outcome = AccountService::Outcome;
    using Operation = Outcome (*)(AccountService &, const json &, const std::string &client);
    static const std::map<std::string, Operation> operations = {
        {"signUp", [](AccountService &s, const json &b, const std::string &c) { return s.signUp(b, c); }},
        {"signInWithPassword",
         [](AccountService &s, const json &b, const std::string &c) { return s.signIn(b, c); }},
        {"sendOobCode", [](AccountService &s, const json &b, const std::string &) { return s.sendOobCode(b); }},
        {"update", [](AccountService &s, const json &b, const std::string &) { return s.update(b); }},
        {"resetPassword",
         [](AccountService &s, const json &b, const std::string &) { return s.resetPassword(b); }},
        {"delete", [](AccountService &s, const json &b, const std::string &) { return s.remove(b); }},
        {"lookup", [](AccountService &s, const json &b, const std::string &) { return s.lookup(b); }}};
    const auto it = operations.find(operation);
    if (it == operations.end()) {
        sendError(response, 404, "Not Found", "NOT_FOUND");
        return;
    }
    if (!checkApiKey(request, response))
        return;
    json body;
    switch (JsonLimits::parse(request.body.empty() ? "{}" : request.body, MaxBodyDepth, body)) {
    case JsonLimits::Result::TooDeep:
        sendError(response, 400, "Invalid JSON payload received. Nested too deeply.", "INVALID_ARGUMENT");
        return;
    case JsonLimits::Result::Invalid:
        sendError(response, 400, "Invalid JSON payload received. Unexpected token.", "INVALID_ARGUMENT");
        return;
    case JsonLimits::Result::Ok:
        break;
    }
    if (!body.is_object()) {
        sendError(response, 400, "Invalid JSON payload received. The body must be an object.",
                  "INVALID_ARGUMENT");
        return;
    }
    const auto outcome = it->second(
        m_service, body, m_options.clientAddress(request.remote_addr, request.get_header_value("X-Forwarded-For")));
    if (outcome.error.empty())
        sendJson(response, outcome.body);
    else
        sendError(response, outcome.error.starts_with("INTERNAL_ERROR") ? 500 : 400, outcome.error);
}

void AuthApi::token(const httplib::Request &request, httplib::Response &response)
{
    if (!checkApiKey(request, response))
        return;
    // Taken from the form or query parameters first; a missing one is an empty string, and a JSON
    // body replaces both below.
    std::string grantType = request.get_param_value("grant_type");
    std::string refreshToken = request.get_param_value("refresh_token");
    // Compares only the start, since the header may go on with a charset, as in "application/json;
    // charset=utf-8".
    if (request.get_header_value("Content-Type").starts_with("application/json")) {
        json body;
        if (JsonLimits::parse(request.body, MaxBodyDepth, body) != JsonLimits::Result::Ok ||
            !body.is_object()) {
            sendError(response, 400, "Invalid JSON payload received.", "INVALID_ARGUMENT");
            return;
        }
        // Accepts both spellings, the one with underscores first. The contains() test comes before
        // body[name], which would otherwise add a null member. A value that is not a string is
        // passed over, and if neither fits the result is empty.
        const auto member = [&](const char *snake, const char *camel) {
            for (const char *name : {snake, camel}) {
                if (body.contains(name) && body[name].is_string())
                    return body[name].get<std::string>();
            }
            return std::string();
        };
        grantType = member("grant_type", "grantType");
        refreshToken = member("refresh_token", "refreshToken");
    }
    const auto outcome = m_service.refresh(grantType, refreshToken);
    if (outcome.error.empty())
        sendJson(response, outcome.body);
    else
        sendError(response, 400, outcome.error);
}

// Serves the mailed links (GET) and the password form (POST). The mode picks the service call, and
// a missing or unknown one ends in a 400 page.
void AuthApi::actionPage(const httplib::Request &request, httplib::Response &response)
{
    const std::string mode = request.get_param_value("mode");
    const std::string code = request.get_param_value("oobCode");
    ActionPage page;
    if (mode == "verifyEmail" || mode == "verifyAndChangeEmail") {
        const auto outcome = m_service.applyCode(code);
        page = outcome.error.empty() ? ActionPage::done("Your e-mail address has been verified.")
                                     : ActionPage::failed(outcome.error);
    } else if (mode == "resetPassword") {
        const std::string password = request.get_param_value("newPassword");
        if (request.method == "GET") {
            // An empty password only inspects the code, so opening the link, or a mail program
            // fetching it in advance, does not use it up. The outcome supplies the address that
            // the form shows.
            const auto outcome = m_service.resetWithCode(code, {});
            page = outcome.error.empty() ? ActionPage::passwordForm(code, outcome.body.value("email", ""))
                                         : ActionPage::failed(outcome.error);
        } else {
            // An empty password would be taken as an inspection, and the page would then report a
            // change that never happened. A single blank makes the call an attempt to set a
            // password, to be judged as one.
            const auto outcome =
                m_service.resetWithCode(code, password.empty() ? std::string(" ") : password);
            page = outcome.error.empty()
                       ? ActionPage::done("Your password has been changed. You can sign in with it now.")
                       : ActionPage::failed(outcome.error);
        }
    } else {
        page = ActionPage::failed("INVALID_MODE");
    }
    response.status = page.status;
    // Blocks scripts and outside content. The inline exception is needed for the style block in
    // page(), and form-action lets the password form post back to this server.
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
    response.set_header("X-Frame-Options", "DENY");
    // The address of this page contains the one-time code, which must not reach other sites in a
    // Referer header.
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_content(page.html, "text/html; charset=utf-8");
}

} // namespace relmap::backend
