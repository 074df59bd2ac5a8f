/*
 * Shows a loaded full-screen ad once and reports what happens to it through the owner's handlers.
 * LoadAd works on a state object shared with the loading code; Show takes the ad out of it, hands
 * it to the server's presenter with two callbacks, then raises OnAdOpening. Each further showing
 * needs another load.
 */
#include "ui/InterstitialAd.h"

#include "ui/AdState.h"
#include "ui/HouseAdPresenter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

namespace relmap {

InterstitialAd::InterstitialAd(std::shared_ptr<HouseAdServer> server, QString unitId)
    : m_server(std::move(server)), m_unitId(std::move(unitId)), m_state(std::make_shared<AdState>())
{
}

InterstitialAd::~InterstitialAd()
{
    Destroy();
}

void InterstitialAd::SetHandlers(AdEventHandlers handlers)
{
    m_state->SetHandlers(std::move(handlers));
}

void InterstitialAd::LoadAd(const AdRequest &)
{
    // A loaded interstitial waits to be shown; it is used up by Show.
    AdState::Load(*m_server, m_state, true);
}

bool InterstitialAd::IsLoaded() const
{
    return m_state->IsLoaded();
}

void InterstitialAd::Show()
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        qWarning() << "InterstitialAd::Show must be called on the main thread; ignored";
        return;
    }
    HouseAd ad;
    {
        // Checking and clearing the flag under one lock uses the ad up: a second Show right after
        // finds loaded false and returns. The ad is copied out so the lock is not held while
        // presenting.
        std::lock_guard lock(m_state->mutex);
        if (!m_state->alive || !m_state->loaded)
            return;
        m_state->loaded = false;
        ad = m_state->ad;
    }
    const bool testMode = HouseAdServer::IsTestUnit(m_unitId);
    if (HouseAdPresenter *presenter = m_server->presenter()) {
        // The presenter may keep the callbacks longer than this object lives, so they hold weak
        // pointers; once the state or the server is gone, raise does nothing.
        std::weak_ptr<AdState> weak = m_state;
        std::weak_ptr<HouseAdServer> server = m_server;
        auto raise = [weak, server](auto pick) {
            const auto s = server.lock();
            const auto st = weak.lock();
            if (s && st)
                AdState::Raise(*s, st, pick);
        };
        presenter->ShowInterstitial(
            ad, testMode,
            [raise, server, url = ad.url] {
                // An ad without a link, such as a default tip, raises no event and opens nothing.
                if (url.isEmpty())
                    return;
                raise([](AdEventHandlers &h) {
                    if (h.OnAdLeavingApplication)
                        h.OnAdLeavingApplication();
                });
                if (const auto s = server.lock())
                    s->OpenUrl(url);
            },
            [raise] {
                raise([](AdEventHandlers &h) {
                    if (h.OnAdClosed)
                        h.OnAdClosed();
                });
            });
    }
    AdState::Raise(*m_server, m_state, [](AdEventHandlers &h) {
        if (h.OnAdOpening)
            h.OnAdOpening();
    });
}

void InterstitialAd::Destroy()
{
    m_state->Kill();
}

} // namespace relmap
