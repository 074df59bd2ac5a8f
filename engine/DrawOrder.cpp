#include "engine/DrawOrder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <QGraphicsScene>

#include <algorithm>
#include <unordered_map>

namespace relmap {

void DrawOrder::SortTopMostFirst(QGraphicsScene *scene, std::vector<GameObject *> &objects)
{
    if (objects.size() < 2)
        return;
    // Qt's own stacking order, hierarchy and z included, so hit order always matches what is seen.
    std::unordered_map<const QGraphicsItem *, int> rank;
    int i = 0;
    for (const QGraphicsItem *item : scene->items(Qt::AscendingOrder))
        if (item->type() == NodeItem::Type)
            rank[item] = i++;
    std::stable_sort(objects.begin(), objects.end(), [&rank](GameObject *a, GameObject *b) {
        return rank[a->nodeItem()] > rank[b->nodeItem()];
    });
}

bool DrawOrder::ContainsScreenPoint(const GameObject *object, QPointF screen)
{
    if (!object->hasRect())
        return false;
    const int height = object->engine().screenSize().height();
    bool invertible = false;
    const QTransform toLocal = object->nodeItem()->sceneTransform().inverted(&invertible);
    if (!invertible)
        return false;
    const QPointF scenePoint(screen.x(), height - screen.y());
    const QPointF local = toLocal.map(scenePoint);
    const QRectF r = object->rect();
    if (local.x() < r.left() || local.x() > r.right() || local.y() < r.top() || local.y() > r.bottom())
        return false;
    // What a clipping ancestor (a scroll view's viewport) hides is not there for the pointer either.
    for (const QGraphicsItem *p = object->nodeItem()->parentItem(); p; p = p->parentItem())
        if ((p->flags() & QGraphicsItem::ItemClipsChildrenToShape) &&
            !p->shape().contains(p->mapFromScene(scenePoint)))
            return false;
    return true;
}

} // namespace relmap
