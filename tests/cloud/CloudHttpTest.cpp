#include "CloudTestSupport.h"

#include <httplib.h>

#include <thread>

namespace relmap::test {

namespace {

// A server that answers slowly or with too much, to see the client give up cleanly.
class UnkindServer
{
public:
    UnkindServer()
    {
        m_server.Get("/slow", [](const httplib::Request &, httplib::Response &res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        m_server.Get("/huge", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(std::string(8 * 1024 * 1024, 'x'), "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~UnkindServer()
    {
        m_server.stop();
        m_thread.join();
    }
    QUrl url(const char *path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)); }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

TEST(CloudHttpTest, EveryRequestEndsWithOneAnswer)
{
    UnkindServer server;
    // Only the slow answer may run into the time limit: on a loaded machine the first megabyte of
    // the huge one can take longer than the slow case's limit.
    const struct
    {
        QUrl url;
        int timeoutMs;
        HttpFailure failure;
    } cases[] = {
        {server.url("/slow"), 300, HttpFailure::Timeout},
        {server.url("/huge"), 20000, HttpFailure::TooLarge},
        {QUrl("http://127.0.0.1:1/closed"), 20000, HttpFailure::Offline},
    };
    for (const auto &c : cases) {
        CloudHttp http;
        http.setTimeoutMs(c.timeoutMs);
        http.setMaxBody(1024 * 1024);
        int answers = 0;
        HttpReply got;
        http.Get(c.url, [&](const HttpReply &r) {
            ++answers;
            got = r;
        });
        ASSERT_TRUE(waitUntil([&] { return answers > 0; }, 30000)) << c.url.toString().toStdString();
        waitUntil([] { return false; }, 200);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(got.failure, c.failure) << c.url.toString().toStdString();
        EXPECT_TRUE(got.body.isEmpty());
    }
}

} // namespace
} // namespace relmap::test
