/*
 * Checks the arithmetic of a slider's range: clamping and rounding a value, mapping it to a share
 * from 0 to 1, and turning a track position back into a value.
 */
#include "engine/SliderRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace relmap;

namespace {

TEST(SliderRange, ClampsRoundsAndMapsToTheTrack)
{
    struct Case
    {
        SliderRange range;
        double value;
        double clamped;
        double normalized;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Halves round up, 10.5 to 11, and a NaN becomes the minimum.
    const std::vector<Case> cases = {
        {{2, 20, true}, 10, 10, 8.0 / 18},
        {{2, 20, true}, 10.4, 10, 8.0 / 18},
        {{2, 20, true}, 10.5, 11, 9.0 / 18},
        {{2, 20, true}, -3, 2, 0},
        {{2, 20, true}, 99, 20, 1},
        {{0, 1, false}, 0.25, 0.25, 0.25},
        {{0, 1, false}, nan, 0, 0},
        {{0.5, 2.5, true}, 0.6, 1, 0.25}, // whole numbers stay inside a fractional range
        {{5, 5, false}, 7, 5, 0},         // empty range
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(c.range.Clamp(c.value), c.clamped);
        // The share is taken from the clamped value: 10.4 in 2 to 20 gives 8/18, not 8.4/18, and
        // 0.6 in 0.5 to 2.5 counts as 1, so 0.5/2 = 0.25.
        EXPECT_DOUBLE_EQ(c.range.Normalized(c.value), c.normalized);
    }
}

TEST(SliderRange, TrackPositionsGiveValues)
{
    const SliderRange zoom{2, 20, true};
    EXPECT_EQ(zoom.FromTrack(0, 900), 2);
    EXPECT_EQ(zoom.FromTrack(900, 900), 20);
    EXPECT_EQ(zoom.FromTrack(400, 900), 10);  // 2 + 18 * 4/9
    EXPECT_EQ(zoom.FromTrack(-50, 900), 2);   // before the start
    EXPECT_EQ(zoom.FromTrack(2000, 900), 20); // past the end
    EXPECT_EQ(zoom.FromTrack(10, 0), 2);      // no track
    EXPECT_DOUBLE_EQ((SliderRange{0, 1, false}).FromNormalized(0.3), 0.3);
}

} // namespace
