/*
 * Keeps one banner's drawing in step with its state. Loading, Show, Hide, Destroy and a tap on an
 * informing ad lead to refresh, which compares what should be seen with what the presenter shows
 * and acts on a difference. A finished load is queued to m_main, so that refresh runs on the main
 * thread. The ad and its loaded flag live in the shared AdState and are read under its mutex.
 */
#include "ui/BannerView.h"

#include "ui/AdState.h"
#include "ui/HouseAdPresenter.h"

#include <QMetaObject>
#include <QPointer>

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
    m_state->SetHandlers(std::move(handlers));
}

void BannerView::LoadAd(const AdRequest &)
{
    QObject *main = m_main.get();
    AdState::Load(*m_server, m_state, false, [main, this] {
        // Still alive under the lock, so this banner and its main-thread object exist.
        QMetaObject::invokeMethod(
            main, [this] { refresh(); }, Qt::QueuedConnection);
    });
}

bool BannerView::IsLoaded() const
{
    return m_state->IsLoaded();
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
    const bool draw = m_visible && loaded && !m_dismissed;
    // When the presenter already agrees nothing is done, so repeated calls are harmless. A banner
    // lost in a screen change reads as not shown, and the next refresh draws it anew.
    if (!presenter || draw == presenter->IsBannerShown(this))
        return;
    if (draw) {
        // The handler stays with the drawing, so its references are weak: it keeps neither server
        // nor state alive and does nothing once either is gone.
        std::weak_ptr<AdState> weak = m_state;
        std::weak_ptr<HouseAdServer> server = m_server;
        QPointer<QObject> main = m_main.get();
        auto onAction = [weak, server, main, this, url = ad.url] {
            const auto s = server.lock();
            const auto st = weak.lock();
            if (!s || !st)
                return;
            // An ad that only informs ("Got it") is done with once read: it goes and stays away.
            if (url.isEmpty()) {
                // Queued because refresh removes the very drawing whose button is running this
                // handler. With main as context, the call is dropped if the banner is deleted
                // first.
                if (main)
                    QMetaObject::invokeMethod(
                        main, [this] {
                            m_dismissed = true;
                            refresh();
                        },
                        Qt::QueuedConnection);
                return;
            }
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
