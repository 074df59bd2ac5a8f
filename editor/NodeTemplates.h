#pragma once

#include <QSizeF>
#include <QtGlobal>

namespace relmap {

class GameObject;

// The node templates of the editor screen: each builds one node below parent and returns its root.
namespace NodeTemplates {

// A node's edit and delete buttons, in their own units (screen pixels at any zoom): their size, the
// distance of each from the middle between them, and how far that middle stands above the node.
inline constexpr QSizeF kButtonSize{72, 72};
inline constexpr qreal kButtonApart = 48;
inline constexpr qreal kButtonLift = 50;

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
