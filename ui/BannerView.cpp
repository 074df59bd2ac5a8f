#include "ui/BannerView.h"

#include "ui/AdState.h"
#include "ui/HouseAdPresenter.h"

#include <QMetaObject>

namespace relmap {

BannerView::BannerView(std::shared_ptr<HouseAdServer> server, QString unitId, AdSize size,
                       AdPosition position)
    : m_server(std::move(server)), m_unitId(std::move(unitId)), m_size(size), m_position(position),
      m_state(std::make_shared<AdState>()), m_main(std::make_unique<QObject>())
{
}

BannerView::~BannerView()
{
    Destroy();
}

void BannerView::SetHandlers(AdEventHandlers handlers)
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->alive)
        m_state->handlers = std::move(handlers);
}

void BannerView::LoadAd(const AdRequest &)
{
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->alive || m_state->loading)
            return;
        m_state->loading = true;
    }
    std::weak_ptr<AdState> weak = m_state;
    HouseAdServer *server = m_server.get();
    QObject *main = m_main.get();
    server->Post(server->loadDelayMs(), [weak, server, main, this] {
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
        // Still alive under the lock, so this banner and its main-thread object exist.
        QMetaObject::invokeMethod(
            main, [this] { refresh(); }, Qt::QueuedConnection);
        if (state->handlers.OnAdLoaded)
            state->handlers.OnAdLoaded();
    });
}

bool BannerView::IsLoaded() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->alive && m_state->loaded;
}

void BannerView::Show()
{
    m_visible = true;
    refresh();
}

void BannerView::Hide()
{
    m_visible = false;
    refresh();
}

void BannerView::refresh()
{
    HouseAdPresenter *presenter = m_server->presenter();
    HouseAd ad;
    bool loaded;
    {
        std::lock_guard lock(m_state->mutex);
        loaded = m_state->alive && m_state->loaded;
        ad = m_state->ad;
    }
    const bool draw = m_visible && loaded;
    if (!presenter || draw == presenter->IsBannerShown(this))
        return;
    if (draw) {
        std::weak_ptr<AdState> weak = m_state;
        std::weak_ptr<HouseAdServer> server = m_server;
        auto onAction = [weak, server, url = ad.url] {
            const auto s = server.lock();
            const auto st = weak.lock();
            if (!s || !st || url.isEmpty())
                return;
            AdState::Raise(*s, st, [](AdEventHandlers &h) {
                if (h.OnAdLeavingApplication)
                    h.OnAdLeavingApplication();
            });
            s->OpenUrl(url);
        };
        presenter->ShowBanner(this, ad, m_size, m_position, HouseAdServer::IsTestUnit(m_unitId), onAction);
    } else {
        presenter->HideBanner(this);
    }
}

void BannerView::Destroy()
{
    m_state->Kill();
    m_visible = false;
    refresh();
}

} // namespace relmap
