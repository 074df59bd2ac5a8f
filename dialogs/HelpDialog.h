#pragma once

namespace relmap {

class GameObject;

// The help dialog's template: a root tagged "DialogHelp" with "HelpCanvas" holding the page's title,
// picture and text, the page dots, and the back, close and next buttons.
namespace HelpDialog {

GameObject *Make();

} // namespace HelpDialog

} // namespace relmap
