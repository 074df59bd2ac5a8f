#include "editor/ZoomLadder.h"

#include <algorithm>
#include <cmath>

namespace relmap {

namespace {
// Float noise must not drop a zoom that is on a rung to the one below.
constexpr double kOnRung = 1e-6;
} // namespace

ZoomLadder::ZoomLadder(double fit) : m_lowest(fit > 0 ? std::min(fit, kTenthsFrom) : kTenthsFrom) {}

double ZoomLadder::Position(double zoom)
{
    if (zoom >= kTenthsFrom || zoom <= 0)
        return zoom * 10;
    return 2 - std::log(kTenthsFrom / zoom) / std::log(1 / kBelowRatio);
}

double ZoomLadder::ZoomAt(int rung) const
{
    if (rung >= 2)
        return std::min(rung / 10.0, kTop);
    return std::max(kTenthsFrom * std::pow(kBelowRatio, 2 - rung), m_lowest);
}

int ZoomLadder::LowestRung() const
{
    return std::min(2, int(std::floor(Position(m_lowest) + kOnRung)));
}

int ZoomLadder::RungOf(double zoom) const
{
    return std::clamp(int(std::floor(Position(zoom) + kOnRung)), LowestRung(), TopRung());
}

double ZoomLadder::Step(double zoom, int steps) const
{
    if (steps == 0)
        return zoom;
    const double p = Position(zoom);
    // Off the rungs (a fitted zoom), the first step goes to the next rung that way.
    const int from = int(steps > 0 ? std::floor(p + kOnRung) : std::ceil(p - kOnRung));
    return ZoomAt(std::clamp(from + steps, LowestRung(), TopRung()));
}

double ZoomLadder::Pinched(float orgScale, float spread, float *v) const
{
    // The tenths' rule as it always was, in single precision, while it stays on the tenths.
    float value = orgScale + spread / float(kPixelsPerRung * 10);
    if (m_lowest >= kTenthsFrom || (orgScale >= float(kTenthsFrom) && value >= float(kTenthsFrom))) {
        value = std::clamp(value, float(kTenthsFrom), float(kTop));
        if (v)
            *v = value;
        return std::trunc(double(value) * 10.0 + kOnRung) / 10.0;
    }
    const double p =
        std::clamp(Position(orgScale) + spread / kPixelsPerRung, Position(m_lowest), double(TopRung()));
    const double zoom = ZoomAt(int(std::floor(p + kOnRung)));
    if (v)
        *v = float(zoom);
    return zoom;
}

} // namespace relmap
