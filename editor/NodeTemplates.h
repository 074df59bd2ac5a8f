#pragma once

namespace relmap {

class GameObject;

// The node templates of the editor screen: each builds one node below parent and returns its root.
namespace NodeTemplates {

GameObject *MakePersonNode(GameObject *parent);
GameObject *MakeRelationNode(GameObject *parent);
GameObject *MakeGroupNode(GameObject *parent);

} // namespace NodeTemplates

} // namespace relmap
