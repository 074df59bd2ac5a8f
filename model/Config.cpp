/*
 * Turns a diagram's settings into pixel sizes, for the canvas and for node pictures.
 */
#include "model/Config.h"

namespace relmap {

QSizeF Config::LocalCanvasSize(double screenHeight) const
{
    // On a screen 960 tall a unit is 20 pixels, so 64 units make 1280.
    const double pixelsPerUnit = 40.0 * (screenHeight / 1920.0);
    return {CanvasSizeWidth * pixelsPerUnit, CanvasSizeHeight * pixelsPerUnit};
}

int Config::AdjustImageSize() const
{
    switch (ImageResolution) {
    case 1:
        return 128;
    case 2:
        return 256;
    case 3:
        return 384;
    default:
        return 512;
    }
}

} // namespace relmap
