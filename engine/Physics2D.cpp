/*
 * Finds the box colliders under a world point in two passes: objects with at least one hit are
 * gathered and sorted, then their colliders are listed.
 */
#include "engine/Physics2D.h"

#include "engine/BoxCollider2D.h"
#include "engine/DrawOrder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace relmap {

std::vector<BoxCollider2D *> Physics2D::OverlapPointAll(QPointF worldPoint)
{
    Engine *engine = Engine::current();
    std::vector<GameObject *> objects;
    std::vector<BoxCollider2D *> hits;
    const QPointF screen = engine->camera().WorldToScreenPoint(worldPoint);
    for (GameObject *o : engine->hitCandidates(screen)) {
        bool any = false;
        for (BoxCollider2D *c : o->GetComponents<BoxCollider2D>())
            any = any || (c->enabled() && c->OverlapPoint(worldPoint));
        if (any)
            objects.push_back(o);
    }
    // Sorting objects instead of colliders leaves the boxes of one object in component order.
    DrawOrder::SortTopMostFirst(engine->scene(), objects);
    // Boxes are tested again because an object qualifies with a single hit.
    for (GameObject *o : objects)
        for (BoxCollider2D *c : o->GetComponents<BoxCollider2D>())
            if (c->enabled() && c->OverlapPoint(worldPoint))
                hits.push_back(c);
    return hits;
}

} // namespace relmap
