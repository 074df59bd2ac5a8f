#pragma once

#include "editor/DiagramSharing.h"

#include <QImage>
#include <QString>

namespace relmap {

class BackgroundController;
class Common;
class GameObject;
class SharePanel;

// The picture export of the editor screen, a frame step at a time: the selection cleared and the
// canvas at its neutral place at zoom 1, the menus hidden (until the next tap on empty canvas shows
// them), the picture composed (DiagramExport), then either written to "image.png" in the data folder
// and shown in the share panel (Share) or handed to the listener (ScreenShot).
class ShareController : public DiagramSharing
{
public:
    static constexpr int kSettleFrames = 2;

    void Start() override;
    void Share() override;
    void ScreenShot(PictureListener onFinished) override;
    bool IsRunning() const override { return _running; }

    SharePanel *panel() const { return _panel; }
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

    PictureListener _onScreenShotFinished;
    SharePanel *_panel = nullptr;
    bool _running = false;
};

} // namespace relmap
