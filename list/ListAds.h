#pragma once

namespace relmap {

// The advertising calls the list screen makes; one instance lives for the whole app run.
class ListAds
{
public:
    virtual ~ListAds() = default;
    virtual void SetAppId() = 0;
    virtual void RequestInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
};

} // namespace relmap
