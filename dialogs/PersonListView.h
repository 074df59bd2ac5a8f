#pragma once

#include <QPointF>
#include <QSizeF>

namespace relmap {

class GameObject;
class PersonsListViewController;

// The person list as the relation and group dialogs place it: a filter field above a scrolling
// list ("PersonList/Filter", "PersonList/Scroll/Viewport/Content"), rows of itemHeight.
namespace PersonListView {

constexpr float kRowHeight = 110.0f;

PersonsListViewController *Build(GameObject *parent, QSizeF size, QPointF position,
                                 float itemHeight = kRowHeight);
// One row: tag "ListViewItem", "Button/Text", "CheckImage", "LineArrow" (an ArrowType choice).
GameObject *MakeItem(GameObject *content, float itemHeight);

} // namespace PersonListView

} // namespace relmap
