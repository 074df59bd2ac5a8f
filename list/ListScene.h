#pragma once

#include <memory>

namespace relmap {

class Engine;
class ListScreenServices;

// The start screen "List": header with the title, the new-diagram, edit and gallery buttons, the
// account button and the busy indicator; the account panel; the diagram list; a message layer.
void BuildListScene(Engine &engine, std::shared_ptr<ListScreenServices> services);
// The same with the app's services.
void BuildListScene(Engine &engine);

} // namespace relmap
