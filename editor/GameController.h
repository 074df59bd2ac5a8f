#pragma once

#include "engine/Component.h"
#include "ui/AdHelper.h"
#include "core/Texture2D.h"
#include "model/Diagram.h"
#include "storage/DiagramOpener.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace relmap {


class BackgroundController;
class BannerView;
class Common;
class GameObject;

// The editor screen: opens the selected diagram, keeps it saved (periodically while nothing is being
// edited, on focus loss, on quit and when leaving), captures the thumbnail and carries the header
// menu's buttons.
class GameController : public Component
{
public:
    static constexpr double kSaveInterval = 30.0;
    static constexpr double kRetryInterval = 3.0;
    static constexpr int kThumbnailSize = 256;
    static constexpr int kLeavePause = 5;

    // Class-wide for the app run.
    static inline bool _movingObject = false;
    static inline std::unique_ptr<AdHelper> _adHelper;
    static inline BannerView *_bannerView = nullptr;
    // Makes the ad helper on the first editor start; none means no ads (tests, tools).
    static inline std::function<std::unique_ptr<AdHelper>()> _makeAdHelper;
    // The editor screen's class-wide run state as at the app's start (the ad helper's maker, which
    // the app wires, stays): each test starts from it.
    static void ResetForTests();

    // How the screen puts a message with buttons to the user; tests replace it.
    using Ask = std::function<void(const QString &text, const QStringList &buttons,
                                   const std::vector<std::function<void()>> &actions)>;
    Ask ask;

    explicit GameController(DiagramOpening opening = {});
    ~GameController() override;

    static GameController *Find();

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Saves the open diagram; isFinalize only when leaving (then also the thumbnail and
    // "save_diagram"). Not finalizing, it skips while a dialog is open or something moves.
    bool saveDiagram(bool isFinalize);
    // Saves now whatever is going on (a backup or publication then carries the canvas as it is).
    bool saveBeforeUpload() { return save(false, false); }

    void BackScene_OnClicked();
    void ExpandMenu_OnClicked();
    void Link_OnClicked();
    void AppReview_OnClicked();
    void Help_OnClicked();
    void Inquiry_OnClicked();

    void LoadScreenshotAsSize(int width, int height);
    // The width x height rectangle from the middle of a top-down screen picture, its lower left
    // corner at ((W - width) / 2, (H - height) / 2) counted from the bottom, halves truncated.
    static QImage CropMiddle(const QImage &screen, int width, int height);

    // Whether saving is off for this diagram: its text could not be read, nothing is open, or the
    // canvas shows a published copy.
    bool savingBlocked() const { return _saveBlocked || _showingPublishedCopy || !_mainDiagram; }
    bool isLeaving() const { return _isLeaving; }

    Common *_common = nullptr;
    GameObject *_camvasObjectsArea = nullptr;
    DiagramOpening m_opening;
    DiagramPtr _mainDiagram;
    BackgroundController *_background = nullptr;
    GameObject *_menuBackground = nullptr;
    GameObject *_loading = nullptr;
    GameObject *_autoSaving = nullptr;
    double _backupTimeTrigger = 0;
    TexturePtr _screenImage;
    // The canvas shows a publication's copy for the frame its picture is drawn in: never stored.
    bool _showingPublishedCopy = false;

private:
    bool save(bool isFinalize, bool holdBack);
    void startPeriodicSave();
    void leaveStep(int step);
    void afterFirstFrame();
    void openHelpOnceSettingsClose();
    void requestBanner();

    bool _saveBlocked = false;
    bool _isLeaving = false;
    bool _periodicRunning = false;
};

} // namespace relmap
