#include "list/AppListScreenServices.h"

#include "list/BackendHealthCheck.h"
#include "platform/Settings.h"
#include "platform/UrlOpener.h"
#include "ui/AdHelper.h"
#include "ui/HouseAdServer.h"
#include "ui/MessageHelper.h"

#include <QNetworkAccessManager>
#include <QPixmapCache>

namespace relmap {

namespace {
std::shared_ptr<HouseAdServer> &adServer()
{
    static std::shared_ptr<HouseAdServer> server;
    return server;
}

// The health check outlives the screen that asked (its answer only writes the log).
QNetworkAccessManager &network()
{
    static QNetworkAccessManager *manager = new QNetworkAccessManager;
    return *manager;
}

class AppAds : public ListAds
{
public:
    AppAds(std::shared_ptr<HouseAdServer> server, const Settings &settings)
        : m_helper(std::move(server),
                   AdIds{settings.adAppId(), settings.bannerUnitId(), settings.interstitialUnitId()},
                   settings.adsTestMode())
    {
    }
    void SetAppId() override { m_helper.SetAppId(); }
    void RequestInterstitial() override { m_helper.RequestInterstitial(); }
    void ShowInterstitial() override { m_helper.ShowInterstitial(); }

private:
    AdHelper m_helper;
};
} // namespace

AppListScreenServices::AppListScreenServices() = default;
AppListScreenServices::~AppListScreenServices() = default;

void AppListScreenServices::ShowQuestion(const QString &text, const QString &yes, const QString &no,
                                         Action onYes, Action onNo)
{
    MessageHelper::Show(text, yes, no, std::move(onYes), std::move(onNo));
}

void AppListScreenServices::ShowNotice(const QString &text, const QString &button, Action onButton)
{
    MessageHelper::Show(text, button, std::move(onButton));
}

std::unique_ptr<ListAds> AppListScreenServices::CreateAds()
{
    if (!adServer())
        adServer() = std::make_shared<HouseAdServer>();
    return std::make_unique<AppAds>(adServer(), Settings::Current());
}

void AppListScreenServices::CheckBackendDependencies(std::function<void(BackendStatus)> answer)
{
    BackendHealthCheck::Check(network(), QUrl(Settings::Current().databaseBaseUrl()), std::move(answer));
}

bool AppListScreenServices::OpenUrl(const QString &address)
{
    return UrlOpener::Open(address);
}

void AppListScreenServices::ReleaseUnusedAssets()
{
    QPixmapCache::clear();
}

void AppListScreenServices::SetAdServer(std::shared_ptr<HouseAdServer> server)
{
    adServer() = std::move(server);
}

std::shared_ptr<ListScreenServices> MakeAppListScreenServices()
{
    return std::make_shared<AppListScreenServices>();
}

} // namespace relmap
