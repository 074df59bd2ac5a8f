#pragma once

namespace relmap {

class GameObject;

// The templates of the background dialog (root tagged "DialogBackground") and of the built-in picture
// chooser it opens on top of itself (root tagged "DialogBackgroundOther").
namespace BackgroundDialogs {

GameObject *MakeBackground();
GameObject *MakeChooser();

} // namespace BackgroundDialogs

} // namespace relmap
