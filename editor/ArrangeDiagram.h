#pragma once

namespace relmap {

class Common;

// "Arrange": lays the open diagram out by its mode (a family tree in generations, a correlation
// diagram spread by force) and grows the canvas to hold it, as one undo step.
namespace ArrangeDiagram {

// False when there was nothing to move (or the diagram could not be read back).
bool Arrange(Common &common);

} // namespace ArrangeDiagram

} // namespace relmap
