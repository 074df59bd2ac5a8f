#pragma once

#include "cloud/DatabaseController.h"
#include "engine/Component.h"
#include "core/Texture2D.h"
#include "list/GalleryListType.h"
#include "ui/AdHelper.h"

#include <memory>
#include <optional>

namespace relmap {

class BannerView;
class DiagramListViewController;
class GameObject;
class ListScreenServices;

// The gallery screen ("Gallery"): the public gallery or the signed-in user's backups, read from the
// cloud store a page at a time (oldest or newest first) as the list scrolls near its end, shown by the list
// view, whose rows view, download and delete. Its banner lives for the app run and shows only while
// the viewer is open.
class GalleryGameController : public Component
{
public:
    static inline std::unique_ptr<AdHelper> _adHelper;
    static inline BannerView *_bannerView = nullptr;
    // Run state; tests drop it.
    static void ResetForTests();
    // Unreadable rows in a row after which the gallery stops reading and says so.
    static constexpr int kMaxUnreadableInARow = 3 * DatabaseController::kPageSize;

    GalleryGameController(std::shared_ptr<ListScreenServices> services, std::unique_ptr<DatabaseController> database,
                          std::function<std::unique_ptr<AdHelper>()> makeAds);
    ~GalleryGameController() override;

    GalleryListType _type = GalleryListType::GlobalGallery;
    DiagramList _listDiagram;
    TexturePtr IconGlobalGallery;
    TexturePtr IconUserBackup;
    GameObject *_headerMenu = nullptr;
    GameObject *_loading = nullptr;

    void Start() override;
    void OnDestroy() override;

    void BackScene_OnClicked();
    void EditDiagram_OnClick();
    // Switches between oldest and newest first and reads the list again from its start; the order
    // is kept in the preferences. Ignored while a page is being read.
    void Order_OnClick();
    void Gallery_OnReadDiagramSummariesFinished(const SummaryPage &page);
    void Gallery_OnReadDiagramSummariesFailed(const CloudError &error);

    DatabaseController *database() const { return m_database.get(); }
    DiagramListViewController *listView() const;
    bool reading() const { return m_reading; }
    bool atEnd() const { return m_last && m_last->atEnd; }

private:
    void readNext();
    void setLoading(bool shown);
    void showOrder();

    std::shared_ptr<ListScreenServices> m_services;
    std::unique_ptr<DatabaseController> m_database;
    std::function<std::unique_ptr<AdHelper>()> m_makeAds;
    std::optional<SummaryPage> m_last;
    bool m_reading = false;
    int m_skipped = 0;
    int m_unreadableRun = 0;
    std::shared_ptr<bool> m_alive;
};

class Engine;
// Builds the gallery screen; the app registers it as "Gallery".
void BuildGalleryScene(Engine &engine);

} // namespace relmap
