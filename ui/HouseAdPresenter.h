#pragma once

#include "ui/AdTypes.h"

#include <functional>

namespace relmap {

// Draws house ads in the app. Called on the main thread only.
class HouseAdPresenter
{
public:
    virtual ~HouseAdPresenter() = default;

    // onAction when the banner is tapped.
    virtual void ShowBanner(const void *banner, const HouseAd &ad, AdSize size, AdPosition position,
                            bool testMode, std::function<void()> onAction) = 0;
    virtual void HideBanner(const void *banner) = 0;
    // False once a screen change has taken the drawing away.
    virtual bool IsBannerShown(const void *banner) const = 0;
    // A full-screen ad; onAction when its button is pressed, onClose when it is dismissed.
    virtual void ShowInterstitial(const HouseAd &ad, bool testMode, std::function<void()> onAction,
                                  std::function<void()> onClose) = 0;
};

} // namespace relmap
