/*
 * Owns at most one banner and one interstitial and replaces the old one on each request. Ad events
 * are logged on the ad thread; a finished interstitial load is also queued to the main thread,
 * where a reserved show is carried out. The reservation flag links ShowInterstitial, which sets it
 * when nothing is loaded yet, to that queued step. Call RequestInterstitial first, because it
 * clears an earlier reservation.
 */
#include "ui/AdHelper.h"

#include "ui/BannerView.h"
#include "ui/HouseAdServer.h"
#include "ui/InterstitialAd.h"

#include <QMetaObject>

Q_LOGGING_CATEGORY(lcAds, "relmap.ads")

namespace relmap {

// m_main belongs to the thread that creates it, so the helper must be constructed on the main
// thread for queued calls to run there.
AdHelper::AdHelper(std::shared_ptr<HouseAdServer> server, AdIds production, bool isTest, AdIds test)
    : _isTest(isTest), m_server(std::move(server)), m_production(std::move(production)),
      m_test(std::move(test)), m_main(std::make_unique<QObject>())
{
}

AdHelper::~AdHelper()
{
    // The ads first: after that no SDK handler can post to m_main any more.
    DestroyBanner();
    DestroyInterstitial();
}

const AdIds &AdHelper::ids() const
{
    // Chosen anew on each call, so a change of _isTest affects later requests while existing ads
    // keep their unit.
    return _isTest ? m_test : m_production;
}

void AdHelper::SetAppId()
{
    HouseAdServer::Initialize(ids().appId);
}

AdEventHandlers AdHelper::loggingHandlers()
{
    AdEventHandlers h;
    h.OnAdLoaded = [] { qCInfo(lcAds).noquote() << "HandleAdLoaded event received"; };
    h.OnAdFailedToLoad = [](const QString &message) {
        qCInfo(lcAds).noquote() << "HandleFailedToReceiveAd event received with message: " + message;
    };
    h.OnAdOpening = [] { qCInfo(lcAds).noquote() << "HandleAdOpened event received"; };
    h.OnAdClosed = [] { qCInfo(lcAds).noquote() << "HandleAdClosed event received"; };
    h.OnAdLeavingApplication = [] { qCInfo(lcAds).noquote() << "HandleAdLeavingApplication event received"; };
    return h;
}

BannerView *AdHelper::RequestBanner(AdSize size, AdPosition position)
{
    DestroyBanner();
    m_banner = std::make_unique<BannerView>(m_server, ids().bannerUnitId, size, position);
    m_banner->SetHandlers(loggingHandlers());
    m_banner->LoadAd(AdRequest{});
    return m_banner.get();
}

void AdHelper::DestroyBanner()
{
    if (m_banner)
        m_banner->Destroy();
    m_banner.reset();
}

InterstitialAd *AdHelper::RequestInterstitial()
{
    DestroyInterstitial();
    m_interstitial = std::make_unique<InterstitialAd>(m_server, ids().interstitialUnitId);
    AdEventHandlers h = loggingHandlers();
    QObject *main = m_main.get();
    h.OnAdLoaded = [this, main] {
        qCInfo(lcAds).noquote() << "HandleAdLoaded event received";
        // Raised on the ad thread: the reserved show must happen on the main thread.
        QMetaObject::invokeMethod(
            main,
            [this] {
                // ShowInterstitial may have run since this was queued and shown the ad itself; it
                // clears the flag first, which turns this step into a no-op.
                if (_isReserveToShowInterstitial && m_interstitial) {
                    m_interstitial->Show();
                    _isReserveToShowInterstitial = false;
                }
            },
            Qt::QueuedConnection);
    };
    m_interstitial->SetHandlers(std::move(h));
    m_interstitial->LoadAd(AdRequest{});
    return m_interstitial.get();
}

void AdHelper::ShowInterstitial()
{
    _isReserveToShowInterstitial = false;
    if (m_interstitial && m_interstitial->IsLoaded())
        m_interstitial->Show();
    else
        _isReserveToShowInterstitial = true;
}

void AdHelper::DestroyInterstitial()
{
    if (m_interstitial)
        m_interstitial->Destroy();
    m_interstitial.reset();
    _isReserveToShowInterstitial = false;
}

void AdHelper::HandleNativeAdClicked()
{
    qCInfo(lcAds).noquote() << "HandleNativeAdClicked event received";
}

AdSize AdHelper::EditorBannerSize(QSize screen)
{
    const double ratio = screen.height() > 0 ? double(screen.width()) / screen.height() : 1.0;
    // 1080 x 1920 gives ratio 0.5625 and height 150, 1080 x 2340 gives 0.46 and 200. A screen
    // height of zero counts as ratio 1.0 and gives 100.
    const int height = ratio >= 0.6 ? 100 : ratio >= 0.5 ? 150 : 200;
    return {320, height};
}

} // namespace relmap
