#include "engine/NodeItem.h"

namespace relmap {

NodeItem::NodeItem(GameObject *owner, QGraphicsItem *parent) : QGraphicsItem(parent), m_owner(owner)
{
    setFlag(ItemHasNoContents);
}

RootItem::RootItem()
{
    setFlag(ItemHasNoContents);
}

} // namespace relmap
