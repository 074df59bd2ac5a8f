/*
 * Decides purely from its arguments and keeps no state; the order of the checks is the precedence
 * between prompts.
 */
#include "list/KickCounter.h"

namespace relmap {

bool KickCounter::IsReviewCount(int kickCount)
{
    // Starts 50, 300, 600 qualify; zero needs excluding because 0 % 300 is 0.
    return kickCount == kFirstReviewAt || (kickCount > 0 && kickCount % kReviewEvery == 0);
}

KickCounter::Prompt KickCounter::PromptFor(int kickCount, bool firstStartOfRun, bool firstDayOfUse)
{
    if (firstDayOfUse)
        return Prompt::None;
    if (IsReviewCount(kickCount))
        return Prompt::Review;
    return firstStartOfRun ? Prompt::None : Prompt::Interstitial;
}

} // namespace relmap
