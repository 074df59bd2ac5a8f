#pragma once

#include <QPointF>

#include <vector>

class QGraphicsScene;

namespace relmap {

class GameObject;

// Paint order of objects, as the scene draws them: canvases and world by sort order, then parents
// before children, later siblings over earlier ones. Rank 0 is drawn first.
class DrawOrder
{
public:
    // objects sorted top-most (last drawn) first.
    static void SortTopMostFirst(QGraphicsScene *scene, std::vector<GameObject *> &objects);
    // Whether the screen point (pixels, y up) lies in the object's rect, as drawn on screen (and not
    // clipped away by an ancestor).
    static bool ContainsScreenPoint(const GameObject *object, QPointF screen);
};

} // namespace relmap
