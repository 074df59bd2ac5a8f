#include "engine/DrawOrder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <QGraphicsScene>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace relmap {

namespace {

// The item and its ancestors, top-level first.
std::vector<const QGraphicsItem *> chainOf(const QGraphicsItem *item)
{
    std::vector<const QGraphicsItem *> chain;
    for (; item; item = item->parentItem())
        chain.push_back(item);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Whether a is drawn over b, by Qt's stacking rules (children over their parent, siblings by z);
// none when it comes down to two siblings of equal z, which Qt orders by a sequence it keeps to itself.
std::optional<bool> drawnOver(const std::vector<const QGraphicsItem *> &a,
                              const std::vector<const QGraphicsItem *> &b)
{
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    if (i == n)
        return a.size() > b.size(); // the descendant is drawn over its ancestor
    if (a[i]->zValue() == b[i]->zValue())
        return std::nullopt;
    return a[i]->zValue() > b[i]->zValue();
}

} // namespace

void DrawOrder::SortTopMostFirst(QGraphicsScene *scene, std::vector<GameObject *> &objects)
{
    if (objects.size() < 2)
        return;
    // Usually decided by the few items above the hits, without ordering the whole scene.
    {
        std::vector<std::vector<const QGraphicsItem *>> chains;
        chains.reserve(objects.size());
        for (GameObject *o : objects)
            chains.push_back(chainOf(o->nodeItem()));
        std::vector<size_t> order(objects.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        bool decided = true;
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            const auto over = drawnOver(chains[x], chains[y]);
            decided = decided && over.has_value();
            return over.value_or(false);
        });
        if (decided) {
            std::vector<GameObject *> sorted;
            sorted.reserve(objects.size());
            for (size_t i : order)
                sorted.push_back(objects[i]);
            objects = std::move(sorted);
            return;
        }
    }
    // Qt's own stacking order over the whole scene, hierarchy and z included.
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
    bool invertible = false;
    const QTransform toLocal = object->nodeItem()->sceneTransform().inverted(&invertible);
    if (!invertible)
        return false;
    const QPointF scenePoint = object->engine().ScreenToScene(screen);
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
