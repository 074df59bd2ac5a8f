#pragma once

#include "backend/AccountStore.h"
#include "backend/BackendOptions.h"

#include <string>

namespace relmap::backend {

// Sends the account mails: through SMTP when a server is configured, otherwise into the
// outbox (a table, and one .eml file per mail in DATA/outbox, readable by its owner only).
class Mailer
{
public:
    Mailer(const BackendOptions &options, AccountStore &accounts);

    // The link of a code's action page.
    std::string linkFor(const AccountStore::Code &code) const;
    // False when the SMTP server refused the mail.
    bool sendCode(const AccountStore::Code &code, const std::string &recipient);
    // Codes are listed over HTTP only to a developer, and only while mails stay local.
    bool listsCodes() const { return m_options.development && m_options.smtpUrl.empty(); }

private:
    bool sendSmtp(const std::string &recipient, const std::string &message);

    const BackendOptions &m_options;
    AccountStore &m_accounts;
};

} // namespace relmap::backend
