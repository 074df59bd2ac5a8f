#pragma once

namespace relmap {

// The zooms a hand steps through: tenths from 0.2 to 2, and below 0.2 steps that each take a fifth
// off (even on a logarithmic scale) down to the lowest zoom, the one at which the open diagram fits
// when that is below 0.2. Rungs are counted as the zoom slider counts them: rung n >= 2 is zoom n / 10,
// each rung below 2 is 0.8 times the one above it, and the lowest rung is the lowest zoom itself.
class ZoomLadder
{
public:
    static constexpr double kTenthsFrom = 0.2;
    static constexpr double kTop = 2.0;
    static constexpr double kBelowRatio = 0.8;
    static constexpr double kPixelsPerRung = 190;

    explicit ZoomLadder(double fit = kTenthsFrom);

    double lowest() const { return m_lowest; }
    // Where a zoom stands, in rungs (fractional between them).
    static double Position(double zoom);
    // The zoom of a rung, within the lowest and the top.
    double ZoomAt(int rung) const;
    int LowestRung() const;
    static int TopRung() { return 20; }
    // The rung a zoom is shown at (the slider's value): the one at or below it.
    int RungOf(double zoom) const;
    // `steps` rungs up (or down) from a zoom, as a wheel notch steps.
    double Step(double zoom, int steps) const;
    // Two fingers spread by `spread` pixels since the zoom was `orgScale`: a rung each 190 pixels, cut
    // to the rung below. From and to 0.2 or more this is the tenths' rule exactly; *v gets the zoom
    // before the cut.
    double Pinched(float orgScale, float spread, float *v = nullptr) const;

private:
    double m_lowest;
};

} // namespace relmap
