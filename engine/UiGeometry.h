#pragma once

#include <QPointF>

#include <optional>

namespace relmap {

class GameObject;

// Between screen pixels (y up, origin lower left, as pointer events give them) and an object's local
// units, through the same transforms the scene draws with.
class UiGeometry
{
public:
    static std::optional<QPointF> ScreenToLocal(const GameObject *object, QPointF screen);
    // Screen pixels per local unit along x and y (their lengths, so rotation does not matter).
    static QPointF PixelsPerUnit(const GameObject *object);
};

} // namespace relmap
