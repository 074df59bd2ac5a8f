/*
 * Runs an HTTP server in which idle connections cost no thread. The thread in serve() owns the
 * epoll set and m_waiting: acceptAll() counts a connection against its address, wait() watches it,
 * and examine() peeks until a header is complete. handOver() then gives the socket to a pool
 * thread, where serveRequests() answers and either closes it or puts it in m_back and wakes the
 * loop, whose takeBack() waits on it again. A socket has one owner at a time, and its address
 * count travels with it until release().
 */
#include "backend/FairServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string_view>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace relmap::backend {

namespace {

constexpr std::size_t PeekBytes = 16 * 1024; // longer headers are the library's to refuse

// A steady clock, so that setting the system time neither expires nor prolongs the deadlines made
// from it.
std::int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The address and port of a socket's peer (getpeername) or its own (getsockname).
template <class Namer> void nameOf(Namer namer, int socket, std::string &ip, int &port)
{
    // On failure ip stays empty and port 0, so connections whose peer cannot be named are all
    // counted under one empty address.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (namer(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

std::string peerAddress(int socket)
{
    std::string ip;
    int port = 0;
    nameOf(::getpeername, socket, ip, port);
    return ip;
}

// The library's socket stream, with the read-ahead in our hands: a connection may only go
// back to the loop when nothing of a next request has been read from it yet.
class ConnectionStream : public httplib::Stream
{
public:
    ConnectionStream(int socket, int readTimeoutMs, int writeTimeoutMs)
        : m_socket(socket), m_readTimeoutMs(readTimeoutMs), m_writeTimeoutMs(writeTimeoutMs)
    {
    }
    // The unread bytes are those of m_buffer from m_begin up to m_end. They are gone from the
    // socket, so epoll would not report them; serveRequests() must ask this before it hands a
    // connection back.
    bool hasReadAhead() const { return m_begin < m_end; }

    bool is_readable() const override { return hasReadAhead() || waitFor(POLLIN, m_readTimeoutMs); }
    bool is_writable() const override { return waitFor(POLLOUT, m_writeTimeoutMs); }
    ssize_t read(char *ptr, size_t size) override
    {
        // The socket's own time limits (set as it was accepted) bound each receive and send,
        // so neither waits in a poll first.
        if (!hasReadAhead()) {
            // Reached only with the buffer empty, so bytes read ahead are handed out before newer
            // ones and the order is kept.
            if (size >= sizeof m_buffer) // a body's chunk: straight to the caller
                return receive(ptr, size);
            const ssize_t n = receive(m_buffer, sizeof m_buffer);
            if (n <= 0)
                return n;
            m_begin = 0;
            m_end = std::size_t(n);
        }
        // May return less than asked. If 300 bytes came in and the caller wants 100, m_begin moves
        // to 100 and the next call gets up to 200 without touching the socket.
        const std::size_t n = std::min(size, m_end - m_begin);
        std::copy_n(m_buffer + m_begin, n, ptr);
        m_begin += n;
        return ssize_t(n);
    }
    ssize_t write(const char *ptr, size_t size) override
    {
        std::size_t sent = 0;
        while (sent < size) {
            // Without MSG_NOSIGNAL a peer that has closed would raise SIGPIPE, which ends the
            // process by default. A send may take only part, so the loop goes on from sent; a
            // failure or timeout gives -1 even when some bytes went out.
            const ssize_t n = ::send(m_socket, ptr + sent, size - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return -1;
            sent += std::size_t(n);
        }
        return ssize_t(sent);
    }
    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        nameOf(::getpeername, m_socket, ip, port);
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        nameOf(::getsockname, m_socket, ip, port);
    }
    socket_t socket() const override { return m_socket; }

private:
    bool waitFor(short events, int timeoutMs) const
    {
        pollfd one{m_socket, events, 0};
        int n;
        do
            n = ::poll(&one, 1, timeoutMs);
        while (n < 0 && errno == EINTR);
        // Also true for an error or hang-up, which poll reports unasked; the next receive or send
        // then shows it.
        return n > 0;
    }
    ssize_t receive(char *ptr, std::size_t size) const
    {
        ssize_t n;
        do
            n = ::recv(m_socket, ptr, size, 0);
        while (n < 0 && errno == EINTR);
        return n;
    }

    const int m_socket;
    const int m_readTimeoutMs;
    const int m_writeTimeoutMs;
    char m_buffer[4096];
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

// Runs on the loop's thread with m_countMutex held, so the send must not block, and an answer that
// does not fit at once is cut or lost. The connection was not counted yet, so closing it needs no
// release().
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

// m_pool is built from m_limits, which works because m_limits is declared before it. A failed
// eventfd leaves m_wakeFd negative, and serve() then returns false.
FairServer::FairServer(Limits limits) : m_limits(std::move(limits)), m_pool(m_limits.maxThreads)
{
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

// stopServing() does not wait for serve() to return, so the thread running serve() must be
// finished before the object is destroyed.
FairServer::~FairServer()
{
    stopServing();
    m_pool.shutdown();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void FairServer::stopServing()
{
    // The flag is set before the wake, so the woken loop sees it; without the write the loop could
    // sleep on for up to a second. Nothing sets the flag back, so an object that was stopped does
    // not serve again.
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
    // These two are level-triggered, unlike the connections: each is reported again until its
    // backlog or counter is emptied.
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
        // The one-second limit lets the sweep below run when no socket stirs. After a signal n is
        // -1 and the event loop is skipped.
        const int n = ::epoll_wait(epoll, events, 256, 1000);
        if (n < 0 && errno != EINTR)
            break;
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listener)
                acceptAll(epoll);
            else if (fd == m_wakeFd)
                takeBack(epoll);
            else
                examine(epoll, fd, (events[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0);
        }
        // At most one sweep a second, so a connection may outlast its deadline by up to about two
        // seconds.
        if (nowMs() - lastSweep >= 1000) {
            lastSweep = nowMs();
            dropLate(epoll);
        }
    }

    // Swapping in the invalid value first means that nobody who reads svr_sock_ later closes the
    // same number again.
    const socket_t closing = svr_sock_.exchange(INVALID_SOCKET);
    ::shutdown(closing, SHUT_RDWR);
    ::close(closing);
    while (!m_waiting.empty())
        drop(epoll, m_waiting.begin()->first);
    ::close(epoll);
    // m_back is read below without its mutex, which relies on no pool task running once this
    // returns.
    m_pool.shutdown();
    // What the last requests handed back has no loop to wait in any more.
    for (const auto &[socket, address] : m_back) {
        ::close(socket);
        release(address);
    }
    m_back.clear();
    m_serving = false;
    return true;
}

void FairServer::acceptAll(int epoll)
{
    for (;;) {
        // On Linux an accepted socket does not inherit O_NONBLOCK from the listener. It therefore
        // blocks, and the receive and send time limits set below take effect on it.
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
            // With a limit of 64 the 64th connection finds a count of 63 and is taken, and the
            // 65th finds 64 and is refused. With a limit of 0 the entry just made by the lookup is
            // removed again.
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
        wait(epoll, socket, std::move(address), nowMs() + std::int64_t(m_limits.headerTimeoutSeconds) * 1000);
    }
}

void FairServer::wait(int epoll, int socket, std::string address, std::int64_t deadlineMs)
{
    // The entry must exist before examine() runs, which ignores sockets it does not find here. By
    // the time wait() returns the socket may already be handed over or closed, so callers must not
    // use it afterwards.
    m_waiting[socket] = Waiting{std::move(address), deadlineMs};
    // Edge-triggered: a header that arrives in parts wakes the loop once for each part.
    epoll_event event{};
    // examine() only peeks, so half a header stays unread in the socket; level-triggered, it would
    // wake the loop without pause.
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    event.data.fd = socket;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, socket, &event);
    examine(epoll, socket, false); // what came before it was watched
}

void FairServer::examine(int epoll, int socket, bool peerClosed)
{
    if (!m_waiting.contains(socket))
        return;
    m_peek.resize(PeekBytes);
    // The peeked bytes stay in the socket for the pool thread to read. Zero means the peer has
    // closed its side, and EAGAIN that nothing new is there, which becomes an empty view below.
    const ssize_t n = ::recv(socket, m_peek.data(), m_peek.size(), MSG_PEEK | MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        drop(epoll, socket);
        return;
    }
    const std::string_view seen(m_peek.data(), std::size_t(std::max<ssize_t>(n, 0)));
    // Only the blank line ending the header is waited for; a body is read on the pool thread under
    // the socket's time limits.
    if (seen.find("\r\n\r\n") != std::string_view::npos || seen.size() == PeekBytes)
        handOver(epoll, socket);
    else if (peerClosed) // gone with half a header, which stays readable after the close
        drop(epoll, socket);
}

void FairServer::handOver(int epoll, int socket)
{
    ::epoll_ctl(epoll, EPOLL_CTL_DEL, socket, nullptr);
    // The entry moves out of the map, so the loop no longer knows the socket when the task starts.
    // examine() has made sure that it exists.
    auto node = m_waiting.extract(socket);
    m_pool.post([this, socket, address = std::move(node.mapped().address)]() mutable {
        serveRequests(socket, std::move(address));
    });
}

void FairServer::serveRequests(int socket, std::string address)
{
    // The library's seconds and microseconds become milliseconds: 5 s and 500000 us make 5500.
    ConnectionStream stream(socket, int(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000),
                            int(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000));
    bool open = true;
    while (open && !m_stopping) {
        bool closed = false;
        open = process_request(stream, false, closed, nullptr) && !closed;
        // A next request already read in part is served here; otherwise the loop waits for it.
        if (open && !stream.hasReadAhead()) {
            // Under the lock the stop flag is looked at once more; when it is set, the socket is
            // closed below rather than queued for a loop that is ending.
            std::lock_guard lock(m_backMutex);
            if (m_stopping)
                break;
            // From here the loop owns the socket and its count, so this thread returns without
            // closing or releasing.
            m_back.emplace_back(socket, std::move(address));
            const std::uint64_t one = 1;
            (void)!::write(m_wakeFd, &one, sizeof one);
            return;
        }
    }
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    release(address);
}

void FairServer::takeBack(int epoll)
{
    // Reading sets the counter to zero, so many hand-backs cost one wake. It must come before the
    // swap: a connection added after the swap writes again and wakes the loop anew, whereas
    // reading last could swallow that wake.
    std::uint64_t count = 0;
    (void)!::read(m_wakeFd, &count, sizeof count);
    std::vector<std::pair<int, std::string>> back;
    {
        std::lock_guard lock(m_backMutex);
        back.swap(m_back);
    }
    // The whole next header must be in by then, not just its first byte.
    const std::int64_t deadline = nowMs() + std::int64_t(keep_alive_timeout_sec_) * 1000;
    for (auto &[socket, address] : back)
        wait(epoll, socket, std::move(address), deadline);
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
    // Collected first because drop() erases from m_waiting, which would invalidate the iterator of
    // the loop above.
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
    // Must run exactly once for each counted connection. Entries at zero are erased, so the map
    // holds only addresses with open connections and does not grow with each one ever seen.
    if (it != m_perAddress.end() && --it->second <= 0)
        m_perAddress.erase(it);
}

} // namespace relmap::backend
