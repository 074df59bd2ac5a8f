/*
 * Builds the complete HTML pages, with their HTTP status, that answer a mailed account link: a
 * success note, a failure note or the form for a new password. Each goes through page() for the
 * common frame, and text from outside passes escaped() before it enters the markup.
 */
#include "backend/ActionPage.h"

namespace relmap::backend {

namespace {

// Escapes the title but inserts the content as it is, since that holds markup; callers must escape
// the variable parts of it themselves.
std::string page(const std::string &title, const std::string &content)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width\"><title>" +
           ActionPage::escaped(title) +
           "</title><style>body{font-family:sans-serif;max-width:30em;margin:3em auto;padding:0 "
           "1em}</style></head>"
           "<body><h1>" +
           ActionPage::escaped(title) + "</h1>" + content + "</body></html>\n";
}

} // namespace

// Works in one pass over the input, so an ampersand it has just written is not escaped again:
// a<b&c becomes a&lt;b&amp;c. Both kinds of quotes are covered, which makes the result fit for
// attribute values too.
std::string ActionPage::escaped(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

ActionPage ActionPage::done(const std::string &message)
{
    return ActionPage{200, page("relmap", "<p>" + escaped(message) + "</p>")};
}

ActionPage ActionPage::failed(const std::string &errorCode)
{
    std::string message =
        "This link is not valid. It may have been used already or have expired; ask for a new mail.";
    // Compares only the start, because an error may carry a detail after the code, as in "CODE :
    // detail".
    if (errorCode.starts_with("WEAK_PASSWORD"))
        message = "The password must have at least 6 characters. Go back and choose another.";
    return ActionPage{400, page("relmap", "<p>" + escaped(message) + "</p><p><small>" + escaped(errorCode) +
                                              "</small></p>")};
}

// The hidden fields send the mode and the code back with the new password, so the POST handler
// needs no state from the GET. The minlength check runs in the browser only and does not replace
// the one on the server.
ActionPage ActionPage::passwordForm(const std::string &code, const std::string &email)
{
    return ActionPage{
        200, page("Reset your password",
                  "<p>New password for " + escaped(email) +
                      ":</p><form method=\"post\" action=\"/__/auth/action\">"
                      "<input type=\"hidden\" name=\"mode\" value=\"resetPassword\">"
                      "<input type=\"hidden\" name=\"oobCode\" value=\"" +
                      escaped(code) +
                      "\"><input type=\"password\" name=\"newPassword\" minlength=\"6\" required "
                      "autocomplete=\"new-password\"> <button type=\"submit\">Save</button></form>")};
}

} // namespace relmap::backend
