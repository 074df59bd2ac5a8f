#pragma once

#include "core/Texture2D.h"

#include <QPointF>
#include <QString>

#include <vector>

namespace relmap {

// What a polyline is painted with. A copy is independent: changing one renderer's material never
// changes another's. With a texture in tile mode one tile spans 1 / mainTextureScale.x() local units
// along the line; without a texture the dash pattern (on, off, ... in multiples of the width) applies.
struct LineMaterial
{
    QString name;
    TexturePtr texture;
    QPointF mainTextureScale{1.0, 1.0};
    std::vector<qreal> dashPattern;
};

} // namespace relmap
