/*
 * Ends the process with a report when a property breaks, and gives the targets one quiet Qt
 * application object.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace relmap::fuzz {

void Fail(const char *file, int line, const char *condition, const QString &message)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n  %s\n", file, line, condition, qPrintable(message));
    // abort() need not flush open streams, so the report is pushed out first.
    std::fflush(stderr);
    std::abort();
}

void QuietQtMessages()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::abort();
        }
    });
}

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    QuietQtMessages();
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "relmap-fuzz";
    static char *argv[] = {name, nullptr};
    // Kept for the whole run: libFuzzer never returns to a place where it could be destroyed.
    static auto *app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
}

} // namespace relmap::fuzz
