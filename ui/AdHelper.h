#pragma once

#include "ui/AdTypes.h"
#include "ui/HouseAdServer.h"

#include <QLoggingCategory>
#include <QObject>
#include <QSize>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcAds)

namespace relmap {

class BannerView;
class InterstitialAd;

// The app's side of the advertising SDK: initialises it, requests the banner and the interstitial with
// the unit of the current mode, and shows the interstitial as soon as it can. Main thread; the SDK's
// events arrive on its own thread and are handed to the main thread before anything is shown.
class AdHelper
{
public:
    // The identifiers come from the settings; test mode uses the SDK's published test identifiers
    // unless the settings name others.
    AdHelper(std::shared_ptr<HouseAdServer> server, AdIds production, bool isTest = false,
             AdIds test = HouseAdServer::kTestIds);
    ~AdHelper();
    AdHelper(const AdHelper &) = delete;
    AdHelper &operator=(const AdHelper &) = delete;

    bool _isTest = false;
    bool _isReserveToShowInterstitial = false;

    const AdIds &ids() const;

    void SetAppId();
    BannerView *RequestBanner(AdSize size, AdPosition position);
    void DestroyBanner();
    InterstitialAd *RequestInterstitial();
    void ShowInterstitial();
    void DestroyInterstitial();
    // No screen shows native ads; kept so the SDK's whole surface is covered.
    void RequestNativeAd() {}
    void HandleNativeAdClicked();

    BannerView *banner() const { return m_banner.get(); }
    InterstitialAd *interstitial() const { return m_interstitial.get(); }

    // The editor's banner: 320 wide, taller on slimmer screens.
    static AdSize EditorBannerSize(QSize screen);

private:
    AdEventHandlers loggingHandlers();

    std::shared_ptr<HouseAdServer> m_server;
    AdIds m_production;
    AdIds m_test;
    std::unique_ptr<BannerView> m_banner;
    std::unique_ptr<InterstitialAd> m_interstitial;
    // On the main thread; queued calls to it are dropped with the helper.
    std::unique_ptr<QObject> m_main;
};

} // namespace relmap
