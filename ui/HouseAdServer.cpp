/*
 * Hands out house ads in turn and runs delayed tasks on an ad thread of its own. Post passes a
 * task to m_worker, an object living on that thread, where a timer runs it after the delay.
 * m_mutex guards the inventory and the failure message, m_workerMutex the worker pointer. After
 * Shutdown has taken the worker, Post does nothing.
 */
#include "ui/HouseAdServer.h"

#include <QMetaObject>
#include <QTimer>

#include <utility>

namespace relmap {

namespace {
std::mutex g_appIdMutex;
QString g_appId;

// Text ids, shown in the user's language when the ad is drawn.
std::vector<HouseAd> defaultInventory()
{
    return {
        {QStringLiteral("AdRateTitle"), QStringLiteral("AdRateBody"), QStringLiteral("AdRateAction"),
         QStringLiteral("https://morvessa.com/")},
        {QStringLiteral("AdTipTitle"), QStringLiteral("AdTipCanvas"), QStringLiteral("AdTipAction"), QString()},
        {QStringLiteral("AdTipTitle"), QStringLiteral("AdTipBackup"), QStringLiteral("AdTipAction"), QString()},
    };
}
} // namespace

HouseAdServer::HouseAdServer(int loadDelayMs)
    : m_loadDelayMs(loadDelayMs), m_inventory(defaultInventory()), m_worker(new QObject)
{
    m_thread.setObjectName(QStringLiteral("house-ads"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

HouseAdServer::~HouseAdServer()
{
    Shutdown();
}

void HouseAdServer::Shutdown()
{
    QObject *worker;
    {
        std::lock_guard lock(m_workerMutex);
        // Only the first call gets the worker; later ones, such as the destructor's, return early.
        // The lock is released before the blocking call below, because a task on the ad thread may
        // be waiting for it in Post. Shutdown must not run on the ad thread, which would then wait
        // for itself.
        worker = std::exchange(m_worker, nullptr);
    }
    if (!worker)
        return;
    // Deleted on its own thread, which stops its pending timers; tasks not yet run are dropped.
    QMetaObject::invokeMethod(
        worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void HouseAdServer::SetLoadFailure(const QString &message)
{
    std::lock_guard lock(m_mutex);
    m_failure = message;
}

QString HouseAdServer::loadFailure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

void HouseAdServer::SetInventory(std::vector<HouseAd> ads)
{
    std::lock_guard lock(m_mutex);
    // An empty list brings back the default ads, so m_inventory is never empty and the modulo in
    // NextAd never divides by zero.
    m_inventory = ads.empty() ? defaultInventory() : std::move(ads);
    m_next = 0;
}

HouseAd HouseAdServer::NextAd()
{
    std::lock_guard lock(m_mutex);
    return m_inventory[m_next++ % m_inventory.size()];
}

void HouseAdServer::OpenUrl(const QString &url) const
{
    if (m_openUrl && !url.isEmpty())
        m_openUrl(url);
}

bool HouseAdServer::IsTestUnit(const QString &unitId)
{
    return unitId == kTestIds.appId || unitId == kTestIds.bannerUnitId ||
           unitId == kTestIds.interstitialUnitId;
}

void HouseAdServer::Initialize(const QString &appId)
{
    std::lock_guard lock(g_appIdMutex);
    g_appId = appId;
}

QString HouseAdServer::initializedAppId()
{
    std::lock_guard lock(g_appIdMutex);
    return g_appId;
}

void HouseAdServer::Post(int delayMs, std::function<void()> task)
{
    // Held until the call is queued, so that Shutdown cannot delete the worker in between. The
    // delay starts when the ad thread picks the call up.
    std::lock_guard lock(m_workerMutex);
    QObject *worker = m_worker;
    if (!worker)
        return;
    QMetaObject::invokeMethod(
        worker, [worker, delayMs, task = std::move(task)] { QTimer::singleShot(delayMs, worker, task); },
        Qt::QueuedConnection);
}

} // namespace relmap
