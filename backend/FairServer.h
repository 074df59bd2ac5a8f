#pragma once

#include "backend/WorkerPool.h"

#include <atomic>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace relmap::backend {

// cpp-httplib's server with an accept loop of our own, so that no client can keep others
// waiting. The library gives each connection a thread from a fixed pool for as long as it
// stays open, so a few dozen slow or idle sockets stopped it. Here a new connection waits in
// one epoll loop, costing no thread, until its first request header has arrived (or is
// dropped when that takes longer than the header timeout); threads grow with the connections
// that are being served; and one client address holds at most a given number of connections.
// Between requests a kept-alive connection waits in that loop again rather than on a thread
// of its own (the library's keep-alive wait woke each idle connection a hundred times a second).
class FairServer : public httplib::Server
{
public:
    struct Limits
    {
        std::size_t maxThreads = 1024;
        int connectionsPerAddress = 64;
        int headerTimeoutSeconds = 10;
        std::vector<std::string> unbounded; // addresses without a bound (a proxy in front)
    };

    explicit FairServer(Limits limits);
    ~FairServer() override;

    // After bind_to_port or bind_to_any_port. Serves until stopServing(); false if it could not.
    bool serve();
    void stopServing();
    bool isServing() const { return m_serving; }

private:
    struct Waiting
    {
        std::string address;
        std::int64_t deadlineMs = 0;
    };

    void acceptAll(int epoll);
    // The connection waits in the loop for its next request header until deadlineMs.
    void wait(int epoll, int socket, std::string address, std::int64_t deadlineMs);
    // Hands the connection over once its first request header is in; drops it when closed.
    void examine(int epoll, int socket, bool peerClosed);
    void handOver(int epoll, int socket);
    // On a pool thread: serves the connection's requests while they are in, then hands it back.
    void serveRequests(int socket, std::string address);
    // Loop side of the hand-back: the connection waits for its next request (or its idle limit).
    void takeBack(int epoll);
    void drop(int epoll, int socket);
    void dropLate(int epoll);
    void release(const std::string &address);

    const Limits m_limits;
    WorkerPool m_pool;
    std::atomic<bool> m_serving{false};
    std::atomic<bool> m_stopping{false};
    int m_wakeFd = -1;
    std::map<int, Waiting> m_waiting; // the accept loop's alone, as is m_peek
    std::string m_peek;
    std::mutex m_backMutex;
    std::vector<std::pair<int, std::string>> m_back; // kept-alive connections between requests
    std::mutex m_countMutex;
    std::map<std::string, int> m_perAddress;
};

} // namespace relmap::backend
