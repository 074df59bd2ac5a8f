#pragma once

#include <QtGlobal>

namespace relmap {

class GameObject;

// The node templates of the editor screen: each builds one node below parent and returns its root.
namespace NodeTemplates {

GameObject *MakePersonNode(GameObject *parent);
GameObject *MakeRelationNode(GameObject *parent);
GameObject *MakeGroupNode(GameObject *parent);

// The parts the controllers build on first need, since most nodes of a large diagram are never
// selected and a person shows one of its two layouts: a layer's edit and delete buttons ("MenuEdit",
// "MenuDelete", hidden), top units above its centre, and the contents of a person's detailed
// ("PersonCanvas") and small ("PersonMinCanvas") layouts.
void AddMenuButtons(GameObject *layer, qreal top);
void AddPersonDetailed(GameObject *layer);
void AddPersonSmall(GameObject *layer);

} // namespace NodeTemplates

} // namespace relmap
