#pragma once

#include "list/ListScreenServices.h"

namespace relmap {

// The list screen's services for benchmarks: no message boxes, ads, back end or browser.
class QuietListServices : public ListScreenServices
{
public:
    void ShowQuestion(const QString &, const QString &, const QString &, Action, Action) override {}
    void ShowNotice(const QString &, const QString &, Action) override {}
    std::unique_ptr<ListAds> CreateAds() override { return nullptr; }
    void CheckBackendDependencies(std::function<void(BackendStatus)>) override {}
    bool OpenUrl(const QString &) override { return false; }
};

} // namespace relmap
