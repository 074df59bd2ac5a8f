#pragma once

namespace relmap {

// A slider's range: clamps and rounds values, and maps them to and from the 0..1 track position.
struct SliderRange
{
    double minValue = 0.0;
    double maxValue = 1.0;
    bool wholeNumbers = false;

    double Clamp(double value) const;
    // 0 at minValue, 1 at maxValue; 0 for an empty range.
    double Normalized(double value) const;
    double FromNormalized(double t) const;
    // The track position of a point along the track, from 0 at its start to length at its end.
    double FromTrack(double along, double length) const;
};

} // namespace relmap
