#pragma once

#include "core/Color.h"

#include <QString>

#include <array>

namespace relmap {

// The colour picker's twelve fixed palettes of 30 swatches (three rows of ten), as six-digit
// hexadecimal RGB texts; "xxxxxx" is an empty cell.
namespace ColorPalettes {

constexpr int kCount = 12;
constexpr int kSwatches = 30;
constexpr int kColumns = 10;

using Palette = std::array<const char *, kSwatches>;
const std::array<Palette, kCount> &All();

// "#RRGGBB" (the "#" may be left out, letters in either case) as an opaque colour; anything else,
// the empty cell among them, gives (0, 0, 0, 0).
Color HexToColor(const QString &text);

// Entry i of palette index as a colour; (0, 0, 0, 0) for an index or entry out of range.
Color Swatch(int palette, int entry);

} // namespace ColorPalettes

} // namespace relmap
