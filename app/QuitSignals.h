#pragma once

#include <QObject>

class QSocketNotifier;

namespace relmap {

// Turns SIGTERM and SIGINT into a Qt signal on the main thread, so the app can save and quit the
// same way as when its window is closed.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace relmap
