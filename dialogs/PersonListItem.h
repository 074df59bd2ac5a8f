#pragma once

#include "engine/Component.h"
#include "model/MyItem.h"

namespace relmap {

class PersonsListViewController;

// On each row of the person list: which person the row stands for (its MyItem) and where that
// person sits in the list's model. Rows are reused as the list scrolls, so both change.
class PersonListItem : public Component
{
public:
    MyItem item;
    int index = -1;
    PersonsListViewController *list = nullptr;
};

// On a person-list row's button: a tap ticks or unticks the row's person.
class MenuRelationListViewItem : public Component
{
public:
    void OnClick();
};

} // namespace relmap
