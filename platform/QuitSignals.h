#pragma once

#include <QObject>

#include <chrono>
#include <thread>

class QSocketNotifier;

namespace relmap {

// Turns SIGTERM and SIGINT into a Qt signal on the main thread, so the app can save and quit the
// same way as when its window is closed, and makes sure that a quit ends the program: once a quit is
// asked for (a signal, or QuitStarted on the main thread), the program has kGrace to finish, and then
// a watching thread ends it anyway. The signal needs no answer from the main thread to start the
// clock, so a main thread that never comes back cannot hold the program up.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kGrace{5};
    // Exit status of a forced exit after a quit from the main thread; after a signal it is
    // 128 + the signal's number, as if the signal had ended the program.
    static constexpr int kForcedExitStatus = 1;

    // One at a time: the signal handlers reach it through process-wide state.
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

    // A quit was asked for on the main thread (window closed, Ctrl+Q): the grace time starts now,
    // unless a signal started it already.
    void QuitStarted();

signals:
    void quitRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
    std::thread m_watch;
};

} // namespace relmap
