/*
 * Connects the list screen's service interface to the application's message boxes, ads, back-end
 * check, browser opener and pixmap cache. Each method hands its arguments straight on and keeps no
 * state in the object, so answers arrive through the callbacks the caller passed in. Only the
 * network manager is shared, for the whole process.
 */
#include "list/AppListScreenServices.h"

#include "cloud/BackendHealthCheck.h"
#include "platform/Settings.h"
#include "platform/UrlOpener.h"
#include "ui/AdHelper.h"
#include "ui/HouseAds.h"
#include "ui/MessageHelper.h"

#include <QNetworkAccessManager>
#include <QPixmapCache>

namespace relmap {

namespace {
// The health check outlives the screen that asked (its answer only writes the log).
QNetworkAccessManager &network()
{
    // Created on the first call, reused by later ones and never deleted, so no screen's
    // destruction can end it.
    static QNetworkAccessManager *manager = new QNetworkAccessManager;
    return *manager;
}

// Forwards the ad calls to a helper it owns; the helper lives exactly as long as this object.
class AppAds : public ListAds
{
public:
    // The run's one network: drawn by its look, its thread stopped with the application.
    AppAds() : m_helper(HouseAds::MakeHelper(Settings::Current())) {}
    void SetAppId() override { m_helper->SetAppId(); }
    void RequestInterstitial() override { m_helper->RequestInterstitial(); }
    void ShowInterstitial() override { m_helper->ShowInterstitial(); }

private:
    std::unique_ptr<AdHelper> m_helper;
};
} // namespace

AppListScreenServices::AppListScreenServices() = default;
AppListScreenServices::~AppListScreenServices() = default;

void AppListScreenServices::ShowQuestion(const QString &text, const QString &yes, const QString &no,
                                         Action onYes, Action onNo)
{
    // The callbacks are taken by value and moved on, so the caller's own copies are not touched.
    MessageHelper::Show(text, yes, no, std::move(onYes), std::move(onNo));
}

void AppListScreenServices::ShowDestructiveQuestion(const QString &text, const QString &yes, const QString &no,
                                                    Action onYes, Action onNo)
{
    MessageHelper::AskDestructive(text, yes, no, std::move(onYes), std::move(onNo));
}

void AppListScreenServices::ShowNotice(const QString &text, const QString &button, Action onButton)
{
    MessageHelper::Show(text, button, std::move(onButton));
}

void AppListScreenServices::ShowChoice(const QString &text, const QString &first, const QString &second,
                                       const QString &third, Action onFirst, Action onSecond, Action onThird)
{
    MessageHelper::ChooseWithDestructive(text, first, second, third, std::move(onFirst), std::move(onSecond),
                                         std::move(onThird));
}

std::unique_ptr<ListAds> AppListScreenServices::CreateAds()
{
    // Each call builds a new object with its own helper, owned by the caller.
    return std::make_unique<AppAds>();
}

void AppListScreenServices::CheckBackendDependencies(std::function<void(BackendStatus)> answer)
{
    // The address is read from the current settings at each call, not remembered.
    BackendHealthCheck::Check(network(), QUrl(Settings::Current().databaseBaseUrl()), std::move(answer));
}

bool AppListScreenServices::OpenUrl(const QString &address)
{
    return UrlOpener::Open(address);
}

void AppListScreenServices::ReleaseUnusedAssets()
{
    // Empties only the cache; a pixmap still held elsewhere keeps its data, since QPixmap is
    // implicitly shared.
    QPixmapCache::clear();
}

std::shared_ptr<ListScreenServices> MakeAppListScreenServices()
{
    // Shared ownership lets a pending callback hold the services after the screen that used them
    // has gone.
    return std::make_shared<AppListScreenServices>();
}

} // namespace relmap
