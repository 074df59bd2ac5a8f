#include "backend/BackendServer.h"

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

using relmap::backend::BackendOptions;
using relmap::backend::BackendServer;

int main(int argc, char **argv)
{
    std::string error;
    auto options = BackendOptions::fromArguments(argc, argv, error);
    if (!options) {
        if (error == "help") {
            std::cout << BackendOptions::usage();
            return 0;
        }
        std::cerr << "relmap-backend: " << error << "\n" << BackendOptions::usage();
        return 2;
    }

    // Nothing the back end writes is for other users of the machine.
    ::umask(077);
    for (const auto &warning : options->warnings())
        std::cerr << "relmap-backend: warning: " << warning << std::endl;

    // SIGTERM and SIGINT are taken by one thread that stops the server, so no handler runs
    // inside a worker.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        BackendServer server(std::move(*options));
        const int port = server.bind();
        // script/run reads the port from the first line.
        std::cout << port << std::endl;
        std::cerr << "relmap-backend: serving http://" << server.options().host << ':' << port << " (data in "
                  << server.options().dataDir << ")" << std::endl;
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&signals, &signal);
            std::cerr << "relmap-backend: stopping" << std::endl;
            server.stop();
        });
        const bool ok = server.run();
        if (waiter.joinable()) {
            // Served to the end without a signal (a failure): wake the waiter.
            pthread_kill(waiter.native_handle(), SIGTERM);
            waiter.join();
        }
        return ok ? 0 : 1;
    } catch (const std::exception &e) {
        std::cerr << "relmap-backend: " << e.what() << std::endl;
        return 1;
    }
}
