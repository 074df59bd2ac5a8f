#pragma once

#include "editor/NodeShape.h"

#include <QPainterPath>
#include <QRectF>

namespace relmap {

// Outlines of the shape presets over a rect in y-up units; every preset spans the whole rect, so a
// picture stretched over the rect fills each form the same way.
class ShapePath
{
public:
    static QPainterPath Path(NodeShape::Kind kind, const QRectF &rect, qreal roundness);
};

} // namespace relmap
