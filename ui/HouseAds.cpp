#include "ui/HouseAds.h"

#include "platform/Settings.h"
#include "platform/UrlOpener.h"
#include "ui/AdHelper.h"
#include "ui/HouseAdLook.h"
#include "ui/HouseAdServer.h"

#include <QCoreApplication>

namespace relmap {

namespace {
struct Network
{
    std::unique_ptr<HouseAdLook> look;
    std::shared_ptr<HouseAdServer> server;
};
std::unique_ptr<Network> g_network;

void tearDown()
{
    if (!g_network)
        return;
    // Helpers kept by screens may still hold the server; its thread stops here all the same.
    g_network->server->SetPresenter(nullptr);
    g_network->server->Shutdown();
    g_network.reset();
}
} // namespace

std::shared_ptr<HouseAdServer> HouseAds::Server()
{
    if (!g_network) {
        g_network = std::make_unique<Network>();
        g_network->look = std::make_unique<HouseAdLook>();
        g_network->server = std::make_shared<HouseAdServer>();
        g_network->server->SetPresenter(g_network->look.get());
        g_network->server->SetUrlOpener([](const QString &url) { UrlOpener::Open(url); });
        // The ad thread must stop while Qt still runs.
        qAddPostRoutine(tearDown);
    }
    return g_network->server;
}

std::unique_ptr<AdHelper> HouseAds::MakeHelper(const Settings &settings)
{
    // The settings already give the unit ids of their mode; the app id of test mode is the SDK's.
    const bool test = settings.adsTestMode();
    const AdIds ids{test ? HouseAdServer::kTestIds.appId : settings.adAppId(), settings.bannerUnitId(),
                    settings.interstitialUnitId()};
    return std::make_unique<AdHelper>(Server(), ids, test, ids);
}

} // namespace relmap
