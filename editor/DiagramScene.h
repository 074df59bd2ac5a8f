#pragma once

#include "model/Diagram.h"
#include "storage/DiagramOpener.h"

#include <QString>

#include <memory>

namespace relmap {

class Engine;

// Builds the editor screen, the scene "Diagram": the controllers, the canvas with its background,
// lines and objects areas, the header with its expandable menu and the main menu; it opens that entry.
void BuildDiagramScene(const DiagramOpening &opening);
// Each load of the scene opens the request the opener holds then (taking it); returns the opener.
std::shared_ptr<DiagramOpener> RegisterDiagramScene(Engine &engine,
                                                    std::shared_ptr<DiagramOpener> opener = std::make_shared<DiagramOpener>());

// The diagram's world alone, the scene "DiagramWorld": the editor context and the canvas with its
// background, lines and objects areas; no controllers of the screen, header, menus, message box or
// ads. For pictures of a diagram drawn from its text.
void BuildDiagramWorld();
// Loads that scene on the engine and shows the entry's diagram in it as the editor opens it, drawn
// whole at zoom 1. False with a message when the diagram text cannot be read.
bool OpenDiagramWorld(Engine &engine, const DiagramPtr &entry, QString *error);

} // namespace relmap
