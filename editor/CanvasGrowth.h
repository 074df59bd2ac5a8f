#pragma once

#include <vector>

namespace relmap {

class Common;
class GameObject;

namespace CanvasGrowth {

// Within the edit under way, grows the canvas (never shrinks it) when these nodes as drawn reach past
// its edge, so that it holds them with the margin Arrange and the imports keep. Returns whether it grew.
bool Hold(Common &common, const std::vector<GameObject *> &nodes);

} // namespace CanvasGrowth

} // namespace relmap
