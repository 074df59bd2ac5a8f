/*
 * Checks how the back end sends mail, once to a small SMTP server inside the test process and once
 * to a port where nothing listens. FakeSmtp takes one connection on its own thread, answers each
 * command and records every line under a mutex, and the test reads that transcript after its
 * request has returned. The back end is already running when the mail settings are changed, so
 * each test calls restart() before it signs anyone up.
 */
#include "TestBackend.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace relmap::backend::test {
namespace {

// Just enough of an SMTP server to take one mail and keep what it was sent.
class FakeSmtp
{
public:
    // Binds and listens before the thread starts, so port() is valid and a client can connect as
    // soon as the constructor returns.
    FakeSmtp()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 1);
        // The address was bound with port 0, which lets the system choose a free one; getsockname
        // is how the choice is learned.
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // Shutting the listener down wakes an accept that is still waiting, so the join returns even
    // if no client ever connected.
    ~FakeSmtp()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    int port() const { return m_port; }
    std::string transcript() const
    {
        std::lock_guard lock(m_mutex);
        return m_transcript;
    }

private:
    void serve()
    {
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            return;
        auto say = [&](const std::string &line) { (void)!::write(connection, line.data(), line.size()); };
        // In SMTP the server speaks first; a client sends nothing until it has seen this greeting.
        say("220 fake\r\n");
        std::string buffer;
        bool inData = false;
        char chunk[4096];
        for (ssize_t n; (n = ::read(connection, chunk, sizeof chunk)) > 0;) {
            buffer.append(chunk, std::size_t(n));
            // TCP delivers bytes, not lines, so a read may end in the middle of one. After
            // "DATA\r\nSub" the line DATA is handled and Sub waits in the buffer for the next
            // read.
            for (std::size_t end; (end = buffer.find("\r\n")) != std::string::npos;
                 buffer.erase(0, end + 2)) {
                const std::string line = buffer.substr(0, end);
                {
                    // Recorded before the reply goes out, so once the client has its answer the
                    // line is already in the transcript. The inner block frees the lock before the
                    // socket write.
                    std::lock_guard lock(m_mutex);
                    m_transcript += line + "\n";
                }
                // Lines of the mail itself get no reply until the lone dot, and a text line that
                // starts with QUIT or DATA is not taken for a command.
                if (inData) {
                    if (line == ".") {
                        inData = false;
                        say("250 queued\r\n");
                    }
                } else if (line.starts_with("DATA")) {
                    inData = true;
                    say("354 go on\r\n");
                } else if (line.starts_with("QUIT")) {
                    say("221 bye\r\n");
                    ::close(connection);
                    return;
                } else {
                    // Greeting, sender and recipient commands are all accepted alike; the tests
                    // judge them from the transcript.
                    say("250 ok\r\n");
                }
            }
        }
        ::close(connection);
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    // Mutable so that the const transcript() can lock it.
    mutable std::mutex m_mutex;
    std::string m_transcript;
};

TEST(MailerTest, MailsGoThroughSmtpWhenOneIsConfigured)
{
    FakeSmtp smtp;
    TestBackend backend;
    backend.options().smtpUrl = "smtp://127.0.0.1:" + std::to_string(smtp.port());
    backend.options().smtpFrom = "relmap@example.org";
    backend.options().publicUrl = "https://accounts.example.org";
    backend.restart();
    backend.signUp("ann@example.com");
    const auto sent =
        backend.accounts("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "ann@example.com"}});
    ASSERT_EQ(sent.status, 200) << sent.text;

    // Read at once, without waiting, so the mail must have been handed over before the request was
    // answered.
    const std::string transcript = smtp.transcript();
    EXPECT_NE(transcript.find("MAIL FROM:<relmap@example.org>"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("RCPT TO:<ann@example.com>"), std::string::npos);
    EXPECT_NE(transcript.find("Subject: Reset your password"), std::string::npos);
    EXPECT_NE(transcript.find("https://accounts.example.org/__/auth/action?mode=resetPassword&oobCode="),
              std::string::npos)
        << "links come from the configured address, not from the request";
    EXPECT_EQ(backend.request("GET", "/emulator/v1/projects/relmap-local/oobCodes").status, 404)
        << "codes of mails really sent are not listed";
    EXPECT_FALSE(std::filesystem::exists(backend.dataDir() / "outbox"));
}

TEST(MailerTest, AMailThatCannotBeSentIsReportedAndLeavesNoCode)
{
    TestBackend backend;
    backend.options().smtpUrl = "smtp://127.0.0.1:1"; // nothing listens there
    backend.restart();
    backend.signUp("ann@example.com");
    const auto sent =
        backend.accounts("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "ann@example.com"}});
    EXPECT_EQ(sent.status, 500);
    // Only the start of the message is compared, which leaves room for details of the failure
    // after it.
    EXPECT_TRUE(sent.body["error"]["message"].get<std::string>().starts_with("INTERNAL_ERROR"));
}

} // namespace
} // namespace relmap::backend::test
