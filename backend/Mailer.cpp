/*
 * Turns an account code into a mail with an action link and delivers it by one of two routes.
 * sendCode builds the link, picks subject and text by request type and assembles one message with
 * CRLF line ends. With an SMTP URL set, sendSmtp passes the message to libcurl, which pulls it
 * through readUpload. Otherwise the mail goes to the account store and then into a file in the
 * outbox folder.
 */
#include "backend/Mailer.h"

#include "backend/FileUtil.h"

#include <curl/curl.h>
#include <filesystem>
#include <iostream>

namespace relmap::backend {

namespace {

// A type other than the two named falls through to verifyEmail, just as sendCode's last branch
// does, so a new request type needs a case in both places.
std::string modeOf(const std::string &requestType)
{
    if (requestType == "PASSWORD_RESET")
        return "resetPassword";
    if (requestType == "VERIFY_AND_CHANGE_EMAIL")
        return "verifyAndChangeEmail";
    return "verifyEmail";
}

// Read position in a message being uploaded. data is a reference, so the string must outlive the
// transfer.
struct Upload
{
    const std::string &data;
    std::size_t offset = 0;
};

// libcurl calls this until it returns 0, which marks the end of the message. With 100 bytes and
// room for 64 per call, the results are 64, 36 and 0.
std::size_t readUpload(char *buffer, std::size_t size, std::size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const std::size_t n = std::min(size * count, upload->data.size() - upload->offset);
    std::copy_n(upload->data.data() + upload->offset, n, buffer);
    upload->offset += n;
    return n;
}

} // namespace

Mailer::Mailer(const BackendOptions &options, AccountStore &accounts)
    : m_options(options), m_accounts(accounts)
{
}

std::string Mailer::linkFor(const AccountStore::Code &code) const
{
    return m_options.publicUrl + "/__/auth/action?mode=" + modeOf(code.requestType) + "&oobCode=" + code.code;
}

bool Mailer::sendCode(const AccountStore::Code &code, const std::string &recipient)
{
    const std::string link = linkFor(code);
    std::string subject;
    std::string text;
    if (code.requestType == "PASSWORD_RESET") {
        subject = "Reset your password for relmap";
        text = "Follow this link to reset the relmap password of " + code.email + ":\r\n\r\n" + link +
               "\r\n\r\nIf you did not ask to reset your password, ignore this mail.\r\n";
    } else if (code.requestType == "VERIFY_AND_CHANGE_EMAIL") {
        subject = "Verify your new e-mail address for relmap";
        text = "Follow this link to make " + code.newEmail +
               " the e-mail address of your relmap account:\r\n\r\n" + link + "\r\n";
    } else {
        subject = "Verify your e-mail address for relmap";
        text = "Follow this link to verify " + code.email + " for relmap:\r\n\r\n" + link + "\r\n";
    }
    // Addresses were checked to hold no control characters, so they cannot add headers.
    const std::string message = "From: " + m_options.smtpFrom + "\r\nTo: " + recipient +
                                "\r\nSubject: " + subject +
                                "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + text;
    if (!m_options.smtpUrl.empty())
        return sendSmtp(recipient, message);

    // The store gets the mail before the file is written, so if writing throws, the mail has
    // already been handed over. The exception then leaves sendCode instead of a false result.
    AccountStore::Mail mail{0, recipient, subject, text, code.code, code.requestType, link, code.createdAt};
    m_accounts.addMail(mail);
    const std::string folder = m_options.dataDir + "/outbox";
    FileUtil::makeOwnerOnlyFolder(folder);
    FileUtil::writeAtomically(folder + "/" + std::to_string(mail.id) + "-" + modeOf(code.requestType) + ".eml",
                              message);
    return true;
}

bool Mailer::sendSmtp(const std::string &recipient, const std::string &message)
{
    CURL *curl = curl_easy_init();
    if (!curl)
        return false;
    Upload upload{message};
    // libcurl keeps only the pointer to this list, so it must stay alive until the transfer ends.
    // String options are copied, which is why the temporaries below may go at once.
    curl_slist *recipients = curl_slist_append(nullptr, ("<" + recipient + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_URL, m_options.smtpUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + m_options.smtpFrom + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    // An empty user name means the server is used without signing in.
    if (!m_options.smtpUser.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_options.smtpUser.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_options.smtpPassword.c_str());
    }
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK)
        std::cerr << "relmap-backend: mail to " << recipient << " not sent: " << curl_easy_strerror(result)
                  << std::endl;
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}

} // namespace relmap::backend
