#pragma once

#include "editor/BackgroundController.h"
#include "editor/DiagramSharing.h"

#include <QImage>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace relmap {

class BackgroundController;
class Common;
class GameObject;
class PublishPanel;
class SharePanel;

// The picture export of the editor screen, a frame step at a time: the selection cleared and the
// canvas at its neutral place at zoom 1, the menus hidden, the picture composed (DiagramExport), then
// either written to "image.png" in the data folder and shown in the share panel (Share) or handed to
// the listener (ScreenShot). The menus, the zoom and the canvas's place come back as they were when
// the panel closes, or before the listener is called.
class ShareController : public DiagramSharing
{
public:
    static constexpr int kSettleFrames = 2;

    void Start() override;
    void Share() override;
    void ScreenShot(PictureListener onFinished) override;
    bool IsRunning() const override { return _running; }

    SharePanel *panel() const { return _panel; }
    PublishPanel *publishPanel() const { return _publishPanel; }
    // The file a share writes.
    static QString ImageFile();

    Common *_common = nullptr;
    BackgroundController *_background = nullptr;
    GameObject *_header = nullptr;
    GameObject *_mainmMenu = nullptr;
    GameObject *_mainmBackground = nullptr;
    bool _isShare = false;

private:
    void start();
    void plan();
    void compose();
    void saveImageAndShare(const QImage &picture);
    void finish();
    void bind();
    void restoreView();

    PictureListener _onScreenShotFinished;
    SharePanel *_panel = nullptr;
    PublishPanel *_publishPanel = nullptr;
    bool _running = false;
    // The screen as it was before the export: the view, and the header, menu and main menu shown.
    std::optional<BackgroundController::View> m_view;
    std::vector<std::pair<GameObject *, bool>> m_shown;
};

} // namespace relmap
