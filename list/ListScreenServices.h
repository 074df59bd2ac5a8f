#pragma once

#include "cloud/BackendStatus.h"
#include "list/ListAds.h"

#include <QString>

#include <functional>
#include <memory>

namespace relmap {

class GameObject;

// What the list screen asks of the rest of the app: message boxes, the advertising SDK, the back
// end, the browser and the engine's splash screen. The app passes its own; tests pass a recorder.
class ListScreenServices
{
public:
    using Action = std::function<void()>;

    virtual ~ListScreenServices() = default;

    virtual bool IsSplashFinished() const { return true; }
    // Texts and captions arrive localised.
    virtual void ShowQuestion(const QString &text, const QString &yes, const QString &no, Action onYes,
                              Action onNo) = 0;
    virtual void ShowNotice(const QString &text, const QString &button, Action onButton = {}) = 0;
    virtual std::unique_ptr<ListAds> CreateAds() = 0;
    // The answer may come later (on the main thread) or never.
    virtual void CheckBackendDependencies(std::function<void(BackendStatus)> answer) = 0;
    // Hands an http or https address to the browser; whether it went.
    virtual bool OpenUrl(const QString &address) = 0;
    virtual void ReleaseUnusedAssets() {}
};

} // namespace relmap
