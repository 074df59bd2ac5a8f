/*
 * Maps screen points to an object's local units and measures its pixel scale, both from its node
 * item's scene transform.
 */
#include "engine/UiGeometry.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <QLineF>

namespace relmap {

std::optional<QPointF> UiGeometry::ScreenToLocal(const GameObject *object, QPointF screen)
{
    bool invertible = false;
    const QTransform toLocal = object->nodeItem()->sceneTransform().inverted(&invertible);
    // An axis scaled to 0 leaves no inverse, so no local point exists.
    if (!invertible)
        return std::nullopt;
    return toLocal.map(object->engine().ScreenToScene(screen));
}

QPointF UiGeometry::PixelsPerUnit(const GameObject *object)
{
    const QTransform t = object->nodeItem()->sceneTransform();
    const QPointF o = t.map(QPointF());
    return {QLineF(o, t.map(QPointF(1, 0))).length(), QLineF(o, t.map(QPointF(0, 1))).length()};
}

} // namespace relmap
