#include "backend/FairServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <string_view>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace relmap::backend {

namespace {

// The library serves an accepted socket only from inside its own accept loop. Its per-socket
// entry point is reached here the one standard way to name a private member (an explicit
// instantiation, where access is not checked), so that the loop above it can be ours.
using ProcessSocket = bool (httplib::Server::*)(socket_t);
ProcessSocket processSocketMember();
template <ProcessSocket Member> struct ProcessSocketAccess
{
    friend ProcessSocket processSocketMember() { return Member; }
};
template struct ProcessSocketAccess<&httplib::Server::process_and_close_socket>;

constexpr std::size_t PeekBytes = 16 * 1024; // longer headers are the library's to refuse

std::int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string peerAddress(int socket)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in &>(address).sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 &>(address).sin6_addr, text, sizeof text);
    return text;
}

void refuse(int socket)
{
    static const std::string body = R"({"error":"Too many connections from this address"})";
    static const std::string answer = "HTTP/1.1 503 Service Unavailable\r\n"
                                      "Content-Type: application/json; charset=utf-8\r\n"
                                      "Connection: close\r\nRetry-After: 1\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\n\r\n" + body;
    (void)!::send(socket, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::close(socket);
}

} // namespace

FairServer::FairServer(Limits limits) : m_limits(std::move(limits)), m_pool(m_limits.maxThreads)
{
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

FairServer::~FairServer()
{
    stopServing();
    m_pool.shutdown();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void FairServer::stopServing()
{
    m_stopping = true;
    const std::uint64_t one = 1;
    (void)!::write(m_wakeFd, &one, sizeof one);
}

bool FairServer::serve()
{
    const int listener = svr_sock_;
    if (listener == INVALID_SOCKET || m_wakeFd < 0)
        return false;
    ::fcntl(listener, F_SETFL, ::fcntl(listener, F_GETFL) | O_NONBLOCK);
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll < 0)
        return false;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, listener, &event);
    event.data.fd = m_wakeFd;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, m_wakeFd, &event);
    m_serving = true;

    std::int64_t lastSweep = nowMs();
    epoll_event events[256];
    while (!m_stopping) {
        const int n = ::epoll_wait(epoll, events, 256, 1000);
        if (n < 0 && errno != EINTR)
            break;
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listener)
                acceptAll(epoll);
            else if (fd != m_wakeFd)
                examine(epoll, fd, (events[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0);
        }
        if (nowMs() - lastSweep >= 1000) {
            lastSweep = nowMs();
            dropLate(epoll);
        }
    }

    // The library's keep-alive loops end when they see the listening socket gone.
    const socket_t closing = svr_sock_.exchange(INVALID_SOCKET);
    ::shutdown(closing, SHUT_RDWR);
    ::close(closing);
    while (!m_waiting.empty())
        drop(epoll, m_waiting.begin()->first);
    ::close(epoll);
    m_pool.shutdown();
    m_serving = false;
    return true;
}

void FairServer::acceptAll(int epoll)
{
    for (;;) {
        const int socket = ::accept4(svr_sock_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) {
            // Out of descriptors the rest wait in the backlog; pause rather than spin on them.
            if (errno == EMFILE || errno == ENFILE)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return; // or EAGAIN: all are taken
        }
        std::string address = peerAddress(socket);
        const bool bounded = std::find(m_limits.unbounded.begin(), m_limits.unbounded.end(), address) ==
                             m_limits.unbounded.end();
        {
            std::lock_guard lock(m_countMutex);
            int &count = m_perAddress[address];
            if (bounded && count >= m_limits.connectionsPerAddress) {
                if (count == 0)
                    m_perAddress.erase(address);
                refuse(socket);
                continue;
            }
            ++count;
        }
        timeval timeout{};
        timeout.tv_sec = read_timeout_sec_;
        timeout.tv_usec = read_timeout_usec_;
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        timeout.tv_sec = write_timeout_sec_;
        timeout.tv_usec = write_timeout_usec_;
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        m_waiting[socket] = Waiting{std::move(address), nowMs() + std::int64_t(m_limits.headerTimeoutSeconds) * 1000};
        // Edge-triggered: a header that arrives in parts wakes the loop once for each part.
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
        event.data.fd = socket;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, socket, &event);
        examine(epoll, socket, false);
    }
}

void FairServer::examine(int epoll, int socket, bool peerClosed)
{
    if (!m_waiting.contains(socket))
        return;
    m_peek.resize(PeekBytes);
    const ssize_t n = ::recv(socket, m_peek.data(), m_peek.size(), MSG_PEEK | MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        drop(epoll, socket);
        return;
    }
    const std::string_view seen(m_peek.data(), std::size_t(std::max<ssize_t>(n, 0)));
    if (seen.find("\r\n\r\n") != std::string_view::npos || seen.size() == PeekBytes)
        handOver(epoll, socket);
    else if (peerClosed) // gone with half a header, which stays readable after the close
        drop(epoll, socket);
}

void FairServer::handOver(int epoll, int socket)
{
    ::epoll_ctl(epoll, EPOLL_CTL_DEL, socket, nullptr);
    auto node = m_waiting.extract(socket);
    m_pool.post([this, socket, address = std::move(node.mapped().address)] {
        (this->*processSocketMember())(socket);
        release(address);
    });
}

void FairServer::drop(int epoll, int socket)
{
    ::epoll_ctl(epoll, EPOLL_CTL_DEL, socket, nullptr);
    auto node = m_waiting.extract(socket);
    ::close(socket);
    if (node)
        release(node.mapped().address);
}

void FairServer::dropLate(int epoll)
{
    const std::int64_t now = nowMs();
    std::vector<int> late;
    for (const auto &[socket, waiting] : m_waiting) {
        if (waiting.deadlineMs <= now)
            late.push_back(socket);
    }
    for (const int socket : late)
        drop(epoll, socket);
}

void FairServer::release(const std::string &address)
{
    std::lock_guard lock(m_countMutex);
    const auto it = m_perAddress.find(address);
    if (it != m_perAddress.end() && --it->second <= 0)
        m_perAddress.erase(it);
}

} // namespace relmap::backend
