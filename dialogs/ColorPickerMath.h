#pragma once

#include "core/Color.h"

#include <QString>

namespace relmap {

// The colour picker's conversions between the stored 0..1 channels and the 0..255 scale its sliders
// and inputs show. Alpha always stays on the 0..1 scale and is carried unchanged.
namespace ColorPickerMath {

// r, g and b times 255, truncated toward zero.
Color Generate255RGB(Color c);
// r, g and b divided by 255.
Color From255(Color c255);
// A typed channel: a text that is no integer gives 1, an integer outside 0..255 gives 0. Full-width
// digits (as a Japanese keyboard types them) read as the digits they are.
int ChannelFromText(const QString &text);
// A slider's value, truncated toward zero into 0..255.
int ChannelFromSlider(double value);

} // namespace ColorPickerMath

} // namespace relmap
