#pragma once

#include <QPointF>

#include <vector>

namespace relmap {

class BoxCollider2D;

class Physics2D
{
public:
    // Every enabled box collider of an active object that contains the world point, top-most first:
    // in reverse draw order (canvases and world by sort order, children over parents, later siblings
    // over earlier ones). Boxes on one object keep the order they were added in.
    static std::vector<BoxCollider2D *> OverlapPointAll(QPointF worldPoint);
};

} // namespace relmap
