#pragma once

namespace relmap {

class GameObject;

// The template of the diagram settings dialog (root tagged "DialogConfigDiagram").
namespace ConfigDiagramDialog {

GameObject *Make();

} // namespace ConfigDiagramDialog

} // namespace relmap
