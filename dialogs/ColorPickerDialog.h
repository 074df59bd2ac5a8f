#pragma once

#include "core/Color.h"

namespace relmap {

class GameObject;

// The colour picker's template: a root tagged "DialogColorPicker" holding "ColorPickerCanvas" with
// the preview over a checker, the palette choice, 30 swatches in three rows of ten, red, green and
// blue rows of a slider and an input each, and the clear and close buttons.
namespace ColorPickerDialog {

// Made on colour c (handed to the picker before it starts).
GameObject *Make(Color c);

} // namespace ColorPickerDialog

} // namespace relmap
