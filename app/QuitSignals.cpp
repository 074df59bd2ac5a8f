/*
 * Carries a signal from its handler to the event loop through a socket pair: the handler writes a
 * byte to one end, and a notifier reads it at the other and emits quitRequested. The pair is
 * global because a handler gets no context, so only one instance may exist at a time.
 */
#include "app/QuitSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace relmap {

namespace {

int g_fds[2] = {-1, -1};

void onSignal(int)
{
    // Only async-signal-safe work here: the notifier does the rest on the main thread.
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(g_fds[0], &byte, 1);
}

} // namespace

QuitSignals::QuitSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0)
        return;
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        // Takes the byte out, or the notifier would keep firing.
        [[maybe_unused]] ssize_t got = ::read(g_fds[1], &byte, 1);
        emit quitRequested();
    });
    // Installed last, when the pair and its reader are ready.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    // Default handling returns before the descriptors close, so onSignal cannot write to a closed
    // one.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    for (int &fd : g_fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace relmap
