#include "platform/QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace relmap {

namespace {

// [0] is written by the signal handler, [1] read by the notifier on the main thread.
int g_fds[2] = {-1, -1};
// [1] is written by the signal handler and QuitStarted, [0] read by the watching thread. A byte is a
// signal number, kFromMainThread, or kStop when the program ends on its own.
int g_watch[2] = {-1, -1};
constexpr unsigned char kFromMainThread = 0;
constexpr unsigned char kStop = 255;

void onSignal(int signal)
{
    // Only async-signal-safe work here: the notifier does the rest on the main thread.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(g_fds[0], &byte, 1);
    const unsigned char number = static_cast<unsigned char>(signal);
    written = ::write(g_watch[1], &number, 1);
    errno = saved;
}

// Blocks until a quit starts, then gives the program the grace time to end; exits it otherwise.
void watch(int fd)
{
    using Clock = std::chrono::steady_clock;
    unsigned char byte = 0;
    bool started = false;
    int status = QuitSignals::kForcedExitStatus;
    Clock::time_point deadline;
    for (;;) {
        int timeout = -1;
        if (started) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            timeout = int(std::max<long long>(0, left.count()));
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeout);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0 && started) {
            // The store commits atomically: what was saved before stays, the unsaved rest is lost.
            std::fprintf(stderr, "relmap: the quit did not finish within %lld s; exiting without it\n",
                         static_cast<long long>(QuitSignals::kGrace.count()));
            std::fflush(stderr);
            ::_exit(status);
        }
        if (ready <= 0 || ::read(fd, &byte, 1) != 1 || byte == kStop)
            return;
        if (!started) {
            started = true;
            deadline = Clock::now() + QuitSignals::kGrace;
            if (byte != kFromMainThread)
                status = 128 + byte;
        }
    }
}

void closeBoth(int (&fds)[2])
{
    for (int &fd : fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

QuitSignals::QuitSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0)
        return;
    if (::pipe(g_watch) != 0) {
        closeBoth(g_fds);
        return;
    }
    m_watch = std::thread(watch, g_watch[0]);
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] ssize_t got = ::read(g_fds[1], &byte, 1);
        emit quitRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    if (m_watch.joinable()) {
        [[maybe_unused]] ssize_t written = ::write(g_watch[1], &kStop, 1);
        m_watch.join();
    }
    closeBoth(g_fds);
    closeBoth(g_watch);
}

void QuitSignals::QuitStarted()
{
    if (g_watch[1] >= 0) {
        [[maybe_unused]] ssize_t written = ::write(g_watch[1], &kFromMainThread, 1);
    }
}

} // namespace relmap
