/*
 * Converts between slider values, 0..1 positions and distances along a track; conversions to a
 * value end in Clamp().
 */
#include "engine/SliderRange.h"

#include <algorithm>
#include <cmath>

namespace relmap {

double SliderRange::Clamp(double value) const
{
    const double lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(value))
        value = lo;
    value = std::clamp(value, lo, hi);
    // Rounding can leave a fractional range: in 0.5..2.5, 2.5 rounds to 3 and is brought back to
    // 2.
    if (wholeNumbers)
        value = std::clamp(std::round(value), std::ceil(lo), std::floor(hi));
    return value;
}

double SliderRange::Normalized(double value) const
{
    if (maxValue == minValue)
        return 0.0;
    // Also works for a reversed range: from 10 to 0, value 4 gives 0.6.
    return std::clamp((Clamp(value) - minValue) / (maxValue - minValue), 0.0, 1.0);
}

double SliderRange::FromNormalized(double t) const
{
    if (std::isnan(t))
        t = 0;
    return Clamp(minValue + (maxValue - minValue) * std::clamp(t, 0.0, 1.0));
}

double SliderRange::FromTrack(double along, double length) const
{
    return FromNormalized(length > 0 ? along / length : 0.0);
}

} // namespace relmap
