#pragma once

#include "core/Color.h"

namespace relmap {

// The default look of the controls: soft colours on light surfaces. Screens may override any of them.
struct UiTheme
{
    static constexpr Color accent() { return {0.167f, 0.334f, 0.955f}; }     // #2B55F3
    static constexpr Color accentSoft() { return {0.886f, 0.914f, 0.996f}; } // #E2E9FE
    static constexpr Color surface() { return Color::white(); }
    static constexpr Color page() { return {0.957f, 0.965f, 0.984f}; }     // #F4F6FB
    static constexpr Color text() { return {0.122f, 0.141f, 0.200f}; }     // #1F2433
    static constexpr Color textSoft() { return {0.411f, 0.437f, 0.491f}; } // #69707D
    static constexpr Color border() { return {0.867f, 0.886f, 0.925f}; }   // #DDE2EC
    static constexpr Color track() { return {0.894f, 0.910f, 0.941f}; }    // #E4E8F0
    static constexpr Color backdrop() { return {0.761f, 0.784f, 0.827f}; } // #C2C8D3, around a sheet
    static constexpr Color shadow() { return {0.08f, 0.12f, 0.24f, 0.10f}; }
    static constexpr Color pressedTint() { return {0.85f, 0.87f, 0.92f, 1.0f}; }
    static constexpr Color warningText() { return {0.776f, 0.157f, 0.157f}; } // #C62828
    static constexpr Color disabledTint() { return {0.9f, 0.9f, 0.9f, 0.45f}; }
    // A header or menu button that cannot act now: faded, but still legible.
    static constexpr Color disabledButtonTint() { return {1.0f, 1.0f, 1.0f, 0.55f}; }

    // The contrast ratio of two opaque colours (1 to 21): text is read where it is at least 4.5.
    static double ContrastRatio(Color a, Color b);
};

} // namespace relmap
