#pragma once

#include "cloud/BackendStatus.h"
#include "list/ListAds.h"
#include "storage/DiagramOpener.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace relmap {

class DatabaseController;
class GameObject;

// What the list screen asks of the rest of the app: message boxes, the advertising SDK, the back
// end, the browser and the engine's splash screen. The app passes its own; tests pass a recorder.
class ListScreenServices
{
public:
    using Action = std::function<void()>;

    virtual ~ListScreenServices() = default;

    virtual bool IsSplashFinished() const { return true; }
    // The wall clock (UTC), for the newcomer's first day.
    virtual QDateTime Now() const { return QDateTime::currentDateTimeUtc(); }
    // Texts and captions arrive localised.
    virtual void ShowQuestion(const QString &text, const QString &yes, const QString &no, Action onYes,
                              Action onNo) = 0;
    virtual void ShowNotice(const QString &text, const QString &button, Action onButton = {}) = 0;
    // A question whose yes destroys something (yes in the warning style, no as the safe default).
    virtual void ShowDestructiveQuestion(const QString &text, const QString &yes, const QString &no, Action onYes,
                                         Action onNo)
    {
        ShowQuestion(text, yes, no, std::move(onYes), std::move(onNo));
    }
    // Three buttons: positive, a destructive second and a cancel (restoring a backup: add, overwrite,
    // cancel). Services without a three-button box ask with the first two.
    virtual void ShowChoice(const QString &text, const QString &first, const QString &second, const QString &third,
                            Action onFirst, Action onSecond, Action onThird)
    {
        Q_UNUSED(third);
        Q_UNUSED(onThird);
        ShowQuestion(text, first, second, std::move(onFirst), std::move(onSecond));
    }
    virtual std::unique_ptr<ListAds> CreateAds() = 0;
    // The answer may come later (on the main thread) or never.
    virtual void CheckBackendDependencies(std::function<void(BackendStatus)> answer) = 0;
    // Hands an http or https address to the browser; whether it went.
    virtual bool OpenUrl(const QString &address) = 0;
    virtual void ReleaseUnusedAssets() {}
    // The cloud store of the gallery screen, which its rows delete from and download from; none on
    // the list screen.
    virtual DatabaseController *Database() { return nullptr; }
    // The gallery's banner, shown while the viewer is open.
    virtual void ShowGalleryBanner(bool /*shown*/) {}

    // Where the list puts the entry the editor is to open; the app shares it with the editor's scene.
    void SetOpener(std::shared_ptr<DiagramOpener> opener) { m_opener = std::move(opener); }
    DiagramOpener &Opener() const { return *m_opener; }

private:
    std::shared_ptr<DiagramOpener> m_opener = std::make_shared<DiagramOpener>();
};

} // namespace relmap
