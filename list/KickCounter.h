#pragma once

namespace relmap {

// What a start of the list screen puts in front of the user, decided by the running start count
// ("AppKickCount" after this start is counted).
class KickCounter
{
public:
    enum class Prompt { None, Review, Interstitial };

    static constexpr int kFirstReviewAt = 50;
    static constexpr int kReviewEvery = 300;

    static bool IsReviewCount(int kickCount);
    // A review request wins over the interstitial; the first start of a run never shows one. A
    // newcomer's first day shows neither: their first minutes decide whether they stay.
    static Prompt PromptFor(int kickCount, bool firstStartOfRun, bool firstDayOfUse = false);
};

} // namespace relmap
