#pragma once

#include "ui/AdTypes.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace relmap {

class HouseAdPresenter;

// The ad network behind the SDK objects: serves our own house ads after a short delay on an ad thread
// of its own, so loading is as asynchronous as a real network. Tests make loads fail on purpose.
class HouseAdServer
{
public:
    // The published test identifiers; ads served to them are marked as test ads.
    static inline const AdIds kTestIds{QStringLiteral("house-app-test"), QStringLiteral("house-banner-test"),
                                       QStringLiteral("house-interstitial-test")};

    explicit HouseAdServer(int loadDelayMs = 250);
    ~HouseAdServer();
    HouseAdServer(const HouseAdServer &) = delete;
    HouseAdServer &operator=(const HouseAdServer &) = delete;

    int loadDelayMs() const { return m_loadDelayMs; }
    // A non-empty message makes every load fail with it.
    void SetLoadFailure(const QString &message);
    QString loadFailure() const;
    void SetInventory(std::vector<HouseAd> ads);
    // Ads served one after the other, round the inventory.
    HouseAd NextAd();

    // Where ads are drawn and how their buttons leave the app; both main thread only.
    void SetPresenter(HouseAdPresenter *presenter) { m_presenter = presenter; }
    HouseAdPresenter *presenter() const { return m_presenter; }
    void SetUrlOpener(std::function<void(const QString &)> open) { m_openUrl = std::move(open); }
    void OpenUrl(const QString &url) const;

    static bool IsTestUnit(const QString &unitId);
    static void Initialize(const QString &appId);
    static QString initializedAppId();

    // Runs task on the ad thread after delayMs; nothing once shut down.
    void Post(int delayMs, std::function<void()> task);
    // Stops the ad thread, dropping what it has not run yet. Also done on destruction.
    void Shutdown();

private:
    int m_loadDelayMs;
    mutable std::mutex m_mutex;
    QString m_failure;
    std::vector<HouseAd> m_inventory;
    size_t m_next = 0;
    HouseAdPresenter *m_presenter = nullptr;
    std::function<void(const QString &)> m_openUrl;
    QThread m_thread;
    std::mutex m_workerMutex;
    QObject *m_worker; // lives on m_thread
};

} // namespace relmap
