#pragma once

#include <vector>

namespace relmap {

class Common;
class GameObject;

namespace CanvasGrowth {

// Within the edit under way, grows the canvas (never shrinks it) so that it holds these nodes as
// drawn, with the margin Arrange and the imports keep. Returns whether it grew.
bool Hold(Common &common, const std::vector<GameObject *> &nodes);

} // namespace CanvasGrowth

} // namespace relmap
