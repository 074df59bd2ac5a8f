#pragma once

#include "ui/HouseAdPresenter.h"

#include <QRectF>

#include <map>

namespace relmap {

class GameObject;

// Draws house ads on a layer of their own above every screen, as an SDK's views float above the app:
// banners along the top or bottom edge, the interstitial as a full-screen card. The layer is made on
// demand and made again after a screen change has destroyed it.
class HouseAdLook : public HouseAdPresenter
{
public:
    static constexpr int kSortingOrder = 1000;
    // Layers from this order up hold controls that stay where they are (header, menus, dialogs,
    // message boxes): a banner over one of them steps aside until it is gone, as a dialog that needs
    // the space wins over the ad.
    static constexpr int kFirstCoveredOrder = 10;

    HouseAdLook();
    ~HouseAdLook() override;

    void ShowBanner(const void *banner, const HouseAd &ad, AdSize size, AdPosition position, bool testMode,
                    std::function<void()> onAction) override;
    void HideBanner(const void *banner) override;
    bool IsBannerShown(const void *banner) const override { return m_banners.count(banner) > 0; }
    void ShowInterstitial(const HouseAd &ad, bool testMode, std::function<void()> onAction,
                          std::function<void()> onClose) override;

    // Layer units per SDK unit: the screen holds 360 of them across.
    static double UnitScale(double layerWidth) { return layerWidth / 360.0; }

    GameObject *layer() const { return m_layer; }

    // Whether an active control of those layers shows inside area (screen pixels, top-left origin).
    static bool CoversAControl(const QRectF &area);

private:
    class Watch;
    GameObject *ensureLayer();
    void forget();
    void closeInterstitial();
    void keepControlsClear();

    GameObject *m_layer = nullptr;
    std::map<const void *, GameObject *> m_banners;
    GameObject *m_interstitial = nullptr;
};

} // namespace relmap
