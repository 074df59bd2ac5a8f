#pragma once

#include "ui/AdTypes.h"

#include <memory>

namespace relmap {

class HouseAdServer;
struct AdState;

// A full-screen ad of the SDK: loads once, shows once. Its events arrive on the ad thread.
class InterstitialAd
{
public:
    InterstitialAd(std::shared_ptr<HouseAdServer> server, QString unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd &) = delete;
    InterstitialAd &operator=(const InterstitialAd &) = delete;

    const QString &unitId() const { return m_unitId; }
    void SetHandlers(AdEventHandlers handlers);
    void LoadAd(const AdRequest &request);
    bool IsLoaded() const;
    // Main thread only. Shows the loaded ad; a shown ad is used up.
    void Show();
    void Destroy();

private:
    std::shared_ptr<HouseAdServer> m_server;
    QString m_unitId;
    std::shared_ptr<AdState> m_state;
};

} // namespace relmap
