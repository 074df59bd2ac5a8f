#pragma once

#include <QString>

#include <memory>

namespace relmap {

class Engine;
class GameObject;
class DiagramOpener;
class ListScreenServices;

// The start screen "List": header with the title, the new-diagram, edit and gallery buttons, the
// account button and the busy indicator; the account panel; the diagram list; a message layer.
void BuildListScene(Engine &engine, std::shared_ptr<ListScreenServices> services);
// The same with the app's services, opening diagrams through the opener given.
void BuildListScene(Engine &engine, std::shared_ptr<DiagramOpener> opener);
// The screen's background, its empty-list note and the diagram list below the header, in a screen
// layer; the gallery screen has the same.
void BuildDiagramList(GameObject *mainCanvas, const std::shared_ptr<ListScreenServices> &services,
                      const QString &emptyText);

} // namespace relmap
