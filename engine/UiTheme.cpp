/*
 * Computes the contrast of two colours from their WCAG relative luminance, without regard to
 * alpha.
 */
#include "engine/UiTheme.h"

#include <algorithm>
#include <cmath>

namespace relmap {

namespace {

double luminance(Color c)
{
    auto channel = [](float v) {
        const double s = std::clamp(double(v), 0.0, 1.0);
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

} // namespace

double UiTheme::ContrastRatio(Color a, Color b)
{
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker, so argument order is irrelevant: white and black give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace relmap
