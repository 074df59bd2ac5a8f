/*
 * Holds a colour as plain float channels and converts it to and from QColor, so diagram code can
 * keep floats while Qt code gets its own type.
 */
#pragma once

#include <QColor>

namespace relmap {

// Four single-precision channels from 0 to 1, as diagrams store them.
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    QColor toQColor() const { return QColor::fromRgbF(r, g, b, a); }
    static Color fromQColor(const QColor &c)
    {
        return {float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
    }

    // Compares the floats exactly; a colour that went through QColor, which stores 16-bit
    // channels, may come back slightly different.
    friend constexpr bool operator==(const Color &, const Color &) = default;
};

} // namespace relmap
