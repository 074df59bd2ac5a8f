#pragma once

namespace relmap {

class GameObject;

// The list screen's message box on its message layer: a dimming guard, a card with the message text
// (and picture) above a row of buttons coloured by kind. The layer starts switched off.
void BuildListMessageBox(GameObject *msgCanvas);

} // namespace relmap
