#pragma once

namespace relmap {

class GameObject;

// The icon picker's template: a root tagged "DialogIconPicker" holding "IconPickerCanvas" with a
// grid of one button per built-in icon ("Button" + suffix, tagged "IconPickerButton", its picture in
// "Image"), the busy indicator "Loading" and the close button.
namespace IconPickerDialog {

constexpr int kColumns = 8;

GameObject *Make();

} // namespace IconPickerDialog

} // namespace relmap
