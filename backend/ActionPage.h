#pragma once

#include <string>

namespace relmap::backend {

// The small HTML pages that the links in account mails open.
struct ActionPage
{
    int status = 200;
    std::string html;

    static ActionPage done(const std::string &message);
    static ActionPage failed(const std::string &errorCode);
    static ActionPage passwordForm(const std::string &code, const std::string &email);

    static std::string escaped(const std::string &text);
};

} // namespace relmap::backend
