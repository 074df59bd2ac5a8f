#pragma once

#include <QString>

#include <functional>

namespace relmap {

// The shapes of the advertising SDK that the app talks to.

// Density-independent units: 1 unit = a 360th of the screen width, as on a typical phone.
struct AdSize
{
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
    friend bool operator==(const AdSize &, const AdSize &) = default;
};

enum class AdPosition { Top, Bottom };

// A plain request: no targeting, no extras.
struct AdRequest
{
};

// The app identifier and the two ad units, for production or for test mode.
struct AdIds
{
    QString appId;
    QString bannerUnitId;
    QString interstitialUnitId;
};

// Events of one ad. The SDK raises them on its own thread.
struct AdEventHandlers
{
    std::function<void()> OnAdLoaded;
    std::function<void(const QString &message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;
};

// One house ad: what a banner or the interstitial shows (text ids, or texts shown as they are), and
// where its button leads.
struct HouseAd
{
    QString title;
    QString body;
    QString actionCaption;
    QString url; // empty: the ad only informs
};

} // namespace relmap
