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
    std::lock_guard lock(m_state->mutex);
    if (m_state->alive)
        m_state->handlers = std::move(handlers);
}

void InterstitialAd::LoadAd(const AdRequest &)
{
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->alive || m_state->loading || m_state->loaded)
            return;
        m_state->loading = true;
    }
    std::weak_ptr<AdState> weak = m_state;
    HouseAdServer *server = m_server.get();
    server->Post(server->loadDelayMs(), [weak, server] {
        const auto state = weak.lock();
        if (!state)
            return;
        std::lock_guard lock(state->mutex);
        if (!state->alive)
            return;
        state->loading = false;
        const QString failure = server->loadFailure();
        if (!failure.isEmpty()) {
            if (state->handlers.OnAdFailedToLoad)
                state->handlers.OnAdFailedToLoad(failure);
            return;
        }
        state->ad = server->NextAd();
        state->loaded = true;
        if (state->handlers.OnAdLoaded)
            state->handlers.OnAdLoaded();
    });
}

bool InterstitialAd::IsLoaded() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->alive && m_state->loaded;
}

void InterstitialAd::Show()
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        qWarning() << "InterstitialAd::Show must be called on the main thread; ignored";
        return;
    }
    HouseAd ad;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->alive || !m_state->loaded)
            return;
        m_state->loaded = false;
        ad = m_state->ad;
    }
    const bool testMode = HouseAdServer::IsTestUnit(m_unitId);
    if (HouseAdPresenter *presenter = m_server->presenter()) {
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
