#pragma once

#include "engine/Component.h"
#include "core/Texture2D.h"
#include "list/ListAds.h"
#include "list/ListScreenServices.h"

#include <QString>

#include <memory>

namespace relmap {

class AccountPanel;
class GameObject;
class DiagramListViewController;

// The start screen ("List"): runs the start sequence on every start of the screen, owns the header
// buttons, opens diagrams in the editor and opens and closes the account panel (built above the list).
//
// Start sequence, one step after another through DelayMethod: wait for the splash screen (0.1 s
// polls), load the store once per run, fill the list, prepare the account service, set up the ads
// once per run, count the start and ask for a review or show the interstitial, check the back end,
// log "list_view". The frames between the steps give the engine time to lay out and draw.
class ListGameController : public Component
{
public:
    static constexpr double kSplashPollSeconds = 0.1;
    static constexpr int kStepFrames = 3;
    static constexpr double kPanelFadeSeconds = 0.2;

    explicit ListGameController(std::shared_ptr<ListScreenServices> services);
    ~ListGameController() override;

    // Run state that outlives the screen.
    static inline std::unique_ptr<ListAds> _adHelper;
    static inline bool _isFirst = true;
    static inline bool _ignoreAction = false;
    // The controller of the list screen now running, if any.
    static ListGameController *Instance();
    static void ResetForTests();

    // Scene objects, found when the screen starts.
    GameObject *_loading = nullptr;
    GameObject *_headerMenu = nullptr;
    GameObject *_menuUser = nullptr;
    // The account panel, when the app's accounts screens built one.
    AccountPanel *_accountPanel = nullptr;
    // The account button's pictures, signed out and signed in.
    TexturePtr unselectUser;
    TexturePtr selectedUser;

    void Start() override;
    void OnDestroy() override;

    void AddDiagram_OnClidk();
    void EditDiagram_OnClick();
    void MenuUser_OnClick();
    void MenuGlobalGallery_OnClick();
    void MenuUserBackup_OnClick();

    void ChangeDiagram(const QString &diagramID, bool isFirst);
    // 0 toggles, 1 opens, 2 closes (through the account panel).
    static void OpenMenuUser(int forceOpen);
    void setLoading(bool shown);
    void UpdateMenuUser();
    // Marks the account panel as not open; nothing else.
    static void DestroyAd();

    ListScreenServices &services() const { return *m_services; }
    std::shared_ptr<ListScreenServices> servicesPtr() const { return m_services; }
    DiagramListViewController *listView() const;

private:
    void StartProcess();
    void startLoadProc();
    void reloadDiagram();
    void prepareAuthentication();
    void prepareAds();
    void procRequestReview();
    void checkBackend();
    void finishLoadProc();
    void requestReview();
    void requestReviewLocal();

    std::shared_ptr<ListScreenServices> m_services;
};

} // namespace relmap
