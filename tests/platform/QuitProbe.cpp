// A program with the app's quit handling whose main thread can be kept from coming back:
//   quit_probe answer FILE       a signal quits through the event loop, which first writes FILE
//   quit_probe busy              the main thread never returns to the event loop
//   quit_probe busy-after-quit   a quit asked for on the main thread (as closing the window does),
//                                whose work never ends
// Prints "ready" once the quit handling is in place.
#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <cstdio>
#include <cstring>

using namespace relmap;

namespace {

std::atomic<bool> g_forever{true};

void spin()
{
    while (g_forever.load(std::memory_order_relaxed)) {
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QuitSignals quitSignals;
    const char *mode = argv[1];
    std::printf("ready\n");
    std::fflush(stdout);
    if (std::strcmp(mode, "busy") == 0) {
        spin();
    } else if (std::strcmp(mode, "busy-after-quit") == 0) {
        quitSignals.QuitStarted();
        spin();
    } else if (std::strcmp(mode, "answer") == 0 && argc == 3) {
        const QString file = QString::fromLocal8Bit(argv[2]);
        QObject::connect(&quitSignals, &QuitSignals::quitRequested, &app, [&] {
            QFile saved(file);
            if (saved.open(QIODevice::WriteOnly))
                saved.write("saved");
            QCoreApplication::quit();
        });
        return QCoreApplication::exec();
    }
    return 2;
}
