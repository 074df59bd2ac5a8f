#pragma once

#include "ui/AdTypes.h"
#include "ui/HouseAdServer.h"

#include <functional>
#include <memory>
#include <mutex>

namespace relmap {

// What an ad object shares with the tasks it has on the ad thread. Handlers run under the lock and a
// destroyed ad is marked dead under it, so once Destroy returns no handler of that ad runs again.
struct AdState
{
    std::recursive_mutex mutex;
    bool alive = true;
    bool loading = false;
    bool loaded = false;
    HouseAd ad;
    AdEventHandlers handlers;

    // Raises one event on the ad thread, as the SDK does.
    template <typename Pick>
    static void Raise(HouseAdServer &server, const std::shared_ptr<AdState> &state, Pick pick)
    {
        server.Post(0, [state, pick] {
            std::lock_guard lock(state->mutex);
            if (state->alive)
                pick(state->handlers);
        });
    }

    void SetHandlers(AdEventHandlers newHandlers)
    {
        std::lock_guard lock(mutex);
        if (alive)
            handlers = std::move(newHandlers);
    }

    bool IsLoaded()
    {
        std::lock_guard lock(mutex);
        return alive && loaded;
    }

    // Loads the next house ad on the ad thread, unless a load is under way (or, with keepLoaded, an ad is
    // still waiting to be shown). onLoaded runs under the lock, while the ad is known to be alive, right
    // before the OnAdLoaded event.
    static void Load(HouseAdServer &server, const std::shared_ptr<AdState> &state, bool keepLoaded,
                     std::function<void()> onLoaded = {})
    {
        {
            std::lock_guard lock(state->mutex);
            if (!state->alive || state->loading || (keepLoaded && state->loaded))
                return;
            state->loading = true;
        }
        std::weak_ptr<AdState> weak = state;
        HouseAdServer *host = &server;
        server.Post(server.loadDelayMs(), [weak, host, onLoaded = std::move(onLoaded)] {
            const auto s = weak.lock();
            if (!s)
                return;
            std::lock_guard lock(s->mutex);
            if (!s->alive)
                return;
            s->loading = false;
            const QString failure = host->loadFailure();
            if (!failure.isEmpty()) {
                if (s->handlers.OnAdFailedToLoad)
                    s->handlers.OnAdFailedToLoad(failure);
                return;
            }
            s->ad = host->NextAd();
            s->loaded = true;
            if (onLoaded)
                onLoaded();
            if (s->handlers.OnAdLoaded)
                s->handlers.OnAdLoaded();
        });
    }

    void Kill()
    {
        std::lock_guard lock(mutex);
        alive = false;
    }
};

} // namespace relmap
