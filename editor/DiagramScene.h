#pragma once

namespace relmap {

class Engine;

// Builds the editor screen, the scene "Diagram": the controllers, the canvas with its background,
// lines and objects areas, the header with its expandable menu and the main menu.
void BuildDiagramScene();
void RegisterDiagramScene(Engine &engine);

} // namespace relmap
