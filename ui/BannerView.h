#pragma once

#include "ui/AdTypes.h"

#include <QObject>

#include <memory>

namespace relmap {

class HouseAdServer;
struct AdState;

// A banner of the SDK at the top or bottom edge of the screen. It is visible once loaded unless it
// has been hidden; Show and Hide may be called at any time after creation (main thread).
class BannerView
{
public:
    BannerView(std::shared_ptr<HouseAdServer> server, QString unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView &) = delete;
    BannerView &operator=(const BannerView &) = delete;

    const QString &unitId() const { return m_unitId; }
    AdSize size() const { return m_size; }
    AdPosition position() const { return m_position; }
    void SetHandlers(AdEventHandlers handlers);
    void LoadAd(const AdRequest &request);
    bool IsLoaded() const;
    void Show();
    void Hide();
    bool isVisible() const { return m_visible; }
    void Destroy();

private:
    void refresh();

    std::shared_ptr<HouseAdServer> m_server;
    QString m_unitId;
    AdSize m_size;
    AdPosition m_position;
    std::shared_ptr<AdState> m_state;
    bool m_visible = true;
    bool m_dismissed = false; // an informing ad the user has acknowledged
    // Lives on the main thread; the ad thread hands the loaded banner to it for drawing.
    std::unique_ptr<QObject> m_main;
};

} // namespace relmap
