#pragma once

#include "core/Texture2D.h"

#include <QPointF>
#include <QRectF>

namespace relmap {

// What the screen's image components show: a region of a picture and the point of it that sits on
// the component's anchor, as a fraction of the region (0,0 is the lower left corner).
struct DisplayPicture
{
    TexturePtr texture;
    QRectF rect;
    QPointF pivot;
};

} // namespace relmap
