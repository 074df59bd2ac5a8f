#pragma once

#include "list/ListScreenServices.h"

#include <memory>

class QNetworkAccessManager;

namespace relmap {

// The list screen's services in the running app: the screen's message box, the advertising SDK on the
// run's house-ad network, the health check of the configured back end and the http(s)-only browser opener.
class AppListScreenServices : public ListScreenServices
{
public:
    AppListScreenServices();
    ~AppListScreenServices() override;

    void ShowQuestion(const QString &text, const QString &yes, const QString &no, Action onYes,
                      Action onNo) override;
    void ShowNotice(const QString &text, const QString &button, Action onButton) override;
    void ShowDestructiveQuestion(const QString &text, const QString &yes, const QString &no, Action onYes,
                                 Action onNo) override;
    void ShowChoice(const QString &text, const QString &first, const QString &second, const QString &third,
                    Action onFirst, Action onSecond, Action onThird) override;
    std::unique_ptr<ListAds> CreateAds() override;
    void CheckBackendDependencies(std::function<void(BackendStatus)> answer) override;
    bool OpenUrl(const QString &address) override;
    void ReleaseUnusedAssets() override;
};

std::shared_ptr<ListScreenServices> MakeAppListScreenServices();

} // namespace relmap
