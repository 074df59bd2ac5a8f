#include "TestBackend.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace relmap::backend::test {
namespace {

// A raw connection that sends what it is given and never more: the slow client of slowloris.
class SlowSocket
{
public:
    SlowSocket(int port, const std::string &start)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            (void)!::send(m_fd, start.data(), start.size(), MSG_NOSIGNAL);
        timeval timeout{10, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~SlowSocket() { ::close(m_fd); }
    SlowSocket(const SlowSocket &) = delete;
    SlowSocket &operator=(const SlowSocket &) = delete;

    // What the server answers before it closes (or the receive times out).
    std::string answer() const
    {
        std::string out;
        char chunk[512];
        for (ssize_t n; (n = ::recv(m_fd, chunk, sizeof chunk, 0)) > 0;)
            out.append(chunk, std::size_t(n));
        return out;
    }

private:
    int m_fd = -1;
};

const std::string HalfHeader = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

TEST(BackendFairnessTest, SlowClientsHoldNoThreadAndAreDroppedInTime)
{
    TestBackend backend;
    backend.options().threads = 4;
    backend.options().connectionsPerAddress = 1000;
    backend.options().headerTimeoutSeconds = 2;
    backend.restart();
    std::vector<std::unique_ptr<SlowSocket>> slow;
    for (int i = 0; i < 50; ++i)
        slow.push_back(std::make_unique<SlowSocket>(backend.port(), HalfHeader));

    httplib::Client client("127.0.0.1", backend.port());
    client.set_read_timeout(1, 0); // shorter than the header timeout the slow ones are given
    const auto health = client.Get("/health");
    ASSERT_TRUE(health) << "four threads and fifty slow sockets: the read still gets a thread";
    EXPECT_EQ(health->status, 200);

    EXPECT_EQ(slow.front()->answer(), "") << "dropped without an answer once the header timeout passed";
}

TEST(BackendFairnessTest, KeptAliveConnectionsHoldNoThreadBetweenRequests)
{
    TestBackend backend;
    backend.options().threads = 4;
    backend.options().connectionsPerAddress = 1000;
    backend.restart();
    std::vector<std::unique_ptr<httplib::Client>> idle;
    for (int i = 0; i < 20; ++i) {
        idle.push_back(std::make_unique<httplib::Client>("127.0.0.1", backend.port()));
        idle.back()->set_keep_alive(true);
        const auto first = idle.back()->Get("/health");
        ASSERT_TRUE(first && first->status == 200);
    }

    httplib::Client other("127.0.0.1", backend.port());
    other.set_read_timeout(1, 0); // shorter than the idle connections' keep-alive
    const auto health = other.Get("/health");
    ASSERT_TRUE(health) << "twenty idle keep-alive connections and four threads: a new client is served";
    EXPECT_EQ(health->status, 200);
    for (auto &client : idle) {
        const auto again = client->Get("/health");
        EXPECT_TRUE(again && again->status == 200) << "each idle connection is served again when it asks";
    }

    // Requests sent back to back on one connection are each answered, in order.
    const std::string request = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const SlowSocket pipelined(backend.port(), request + request +
                                                   "GET /nothing.json HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                   "Connection: close\r\n\r\n");
    const std::string answers = pipelined.answer();
    const auto first = answers.find("HTTP/1.1 200");
    const auto second = answers.find("HTTP/1.1 200", first + 1);
    EXPECT_NE(second, std::string::npos) << answers;
    EXPECT_NE(answers.find("HTTP/1.1 ", second + 1), std::string::npos) << answers;
}

TEST(BackendFairnessTest, OneAddressHoldsOnlySoManyConnections)
{
    TestBackend backend;
    backend.options().connectionsPerAddress = 3;
    backend.restart();
    std::vector<std::unique_ptr<SlowSocket>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(std::make_unique<SlowSocket>(backend.port(), HalfHeader));
    const SlowSocket extra(backend.port(), "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::string refused = extra.answer();
    EXPECT_TRUE(refused.starts_with("HTTP/1.1 503")) << refused;
    EXPECT_NE(refused.find("Too many connections"), std::string::npos);

    held.clear();
    bool served = false;
    for (int attempt = 0; attempt < 100 && !served; ++attempt) {
        httplib::Client client("127.0.0.1", backend.port());
        const auto reply = client.Get("/health");
        served = reply && reply->status == 200;
        if (!served)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(served) << "closed connections give their places back";
}

} // namespace
} // namespace relmap::backend::test
