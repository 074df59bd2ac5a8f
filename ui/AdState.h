#pragma once

#include "ui/AdTypes.h"
#include "ui/HouseAdServer.h"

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

    void Kill()
    {
        std::lock_guard lock(mutex);
        alive = false;
    }
};

} // namespace relmap
