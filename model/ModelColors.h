#pragma once

#include "core/Color.h"

namespace relmap {

// Colours the records use as defaults, given as 0-255 channel values.
namespace ModelColors {

constexpr Color Rgb255(int r, int g, int b, float a = 1.0f)
{
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
}

inline constexpr Color Frame = Rgb255(170, 170, 170);
inline constexpr Color TreeLine = Rgb255(85, 85, 85);
inline constexpr Color RelationBack = Rgb255(243, 174, 182, 0.0f);
inline constexpr Color RelationLine = Rgb255(237, 98, 112);
inline constexpr Color GroupBack = Rgb255(114, 196, 250);
inline constexpr Color GroupLine = Rgb255(71, 169, 248, 0.0f);
inline constexpr Color GroupArea = Rgb255(181, 226, 252);

} // namespace ModelColors

} // namespace relmap
