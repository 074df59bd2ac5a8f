/*
 * Runs the picture export as a chain of delayed steps: start notes the menus and the view and puts
 * the canvas at its neutral place, plan hides the menus, and compose makes the picture and passes
 * it to the share panel or the waiting listener. _running admits one run at a time and also holds
 * back restoreView, so finish has to come before the view is restored or the panel closed. After a
 * share the view returns through the panel's close callback.
 */
#include "share/ShareController.h"

#include "editor/BackgroundController.h"
#include "editor/Common.h"
#include "editor/EditorTags.h"
#include "engine/GameObject.h"
#include "platform/DataFolder.h"
#include "platform/Localization.h"
#include "share/DiagramExport.h"
#include "share/PublishPanel.h"
#include "share/SharePanel.h"
#include "ui/MessageHelper.h"

#include <QDir>

namespace relmap {

// Empty when there is no current data folder; saveImageAndShare takes that as a failed write.
QString ShareController::ImageFile()
{
    const DataFolder *folder = DataFolder::Current();
    return folder ? folder->sharedImageFile() : QString();
}

// Fills in just the pointers still null, so an object missing at Start is looked for again at the
// next run.
void ShareController::bind()
{
    if (!_common)
        _common = GetComponent<Common>();
    if (!_background)
        if (GameObject *bg = GameObject::FindWithTag(EditorTags::Background))
            _background = bg->GetComponent<BackgroundController>();
    if (!_header) {
        _header = GameObject::FindWithTag(EditorTags::HeaderMenu);
        _mainmBackground = _header ? _header->Find(QStringLiteral("MenuBackground")) : nullptr;
    }
    if (!_mainmMenu)
        _mainmMenu = GameObject::FindWithTag(EditorTags::MainMenu);
}

void ShareController::Start()
{
    bind();
    _panel = SharePanel::Build();
    _publishPanel = PublishPanel::Build();
    if (_panel)
        _panel->SetOnClosed([this] { restoreView(); });
}

void ShareController::Share()
{
    if (_running)
        return;
    _isShare = true;
    start();
}

void ShareController::ScreenShot(PictureListener onFinished)
{
    if (_running)
        return;
    _onScreenShotFinished = std::move(onFinished);
    _isShare = false;
    start();
}

void ShareController::start()
{
    bind();
    _running = true;
    if (_common)
        _common->ClearAllObjectsSelect();
    // Noted before plan hides anything. A menu that is absent is left out, so restoreView can use
    // the pointers unchecked.
    m_shown.clear();
    for (GameObject *menu : {_mainmMenu, _mainmBackground, _header})
        if (menu)
            m_shown.push_back({menu, menu->activeSelf()});
    // The picture is drawn at the canvas's neutral place at zoom 1.
    if (_background) {
        m_view = _background->CurrentView();
        _background->NeutralCanvas();
    }
    if (_isShare && _panel)
        _panel->ShowBusy();
    DelayMethod(kSettleFrames, [this] { plan(); });
}

void ShareController::plan()
{
    for (GameObject *menu : {_mainmMenu, _mainmBackground, _header})
        if (menu)
            menu->SetActive(false);
    DelayMethod(1, [this] { compose(); });
}

void ShareController::compose()
{
    QString error;
    const QImage picture = DiagramExport::Compose(&error);
    if (picture.isNull()) {
        // Close runs restoreView through its callback, and that returns early while _running is
        // set. The direct call below covers a missing panel and otherwise finds nothing left to
        // restore.
        finish();
        if (_panel)
            _panel->Close();
        restoreView();
        MessageHelper::Info(error, QStringLiteral("OK"), {});
        return;
    }
    if (_isShare) {
        saveImageAndShare(picture);
        return;
    }
    finish();
    restoreView();
    // Called through a copy: the listener may start another ScreenShot, which assigns
    // _onScreenShotFinished while this call is still under way.
    if (PictureListener listener = _onScreenShotFinished)
        listener(Texture2D::FromImage(picture));
}

void ShareController::saveImageAndShare(const QImage &picture)
{
    finish();
    const QString file = ImageFile();
    QString error;
    // The write replaces the file whole or not at all: a failure keeps the earlier picture.
    if (file.isEmpty() || !DiagramExport::WritePng(picture, file, &error)) {
        if (_panel)
            _panel->Close();
        MessageHelper::Info(
            Localization::Text(QStringLiteral("ErrorSaveImage")).arg(QDir::toNativeSeparators(file), error),
            QStringLiteral("OK"), {});
        return;
    }
    if (_panel)
        _panel->ShowPicture(picture, file);
}

void ShareController::finish()
{
    _running = false;
}

void ShareController::restoreView()
{
    // Closing the panel in the middle of a run must not bring the menus back into the picture.
    if (_running)
        return;
    for (const auto &[menu, shown] : m_shown)
        menu->SetActive(shown);
    m_shown.clear();
    if (m_view && _background)
        _background->ShowView(*m_view);
    m_view.reset();
}

} // namespace relmap
