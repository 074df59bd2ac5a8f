#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"
#include "pictures/DisplayPicture.h"

#include <QSize>

#include <optional>

namespace relmap {

class VectorShape;

// Stateless picture operations. Pictures never change, so every operation that changes pixels
// returns a new picture; none (a null pointer) in gives none out.
class TextureHelper
{
public:
    TextureHelper() = delete;

    // Exactly width x height, smooth resampling, aspect ratio not kept.
    static TexturePtr GetResizedTexture(const TexturePtr &texture, int width, int height);
    // Longer side becomes adjustSize (enlarging as well), sizes from AdjustedSize().
    static TexturePtr AdjustResizedTexture(const TexturePtr &texture, int adjustSize);
    // The size AdjustResizedTexture resizes to. Computed in single precision on purpose: stored
    // diagrams were made with these sizes, so 2000x1500 at 1024 is 1024x769, not 1024x768.
    static QSize AdjustedSize(QSize size, int adjustSize);

    // The middle of the picture cut to the ratio adjustWidth : adjustHeight; the input itself when
    // it already has that ratio. None for a ratio that is not positive.
    static TexturePtr GetAdjustTexture(const TexturePtr &texture, int adjustWidth, int adjustHeight);

    // A quarter turn; width and height swap.
    static TexturePtr RotateTexture(const TexturePtr &texture, bool clockwise);

    // A separate picture with the same size, format and pixels.
    static TexturePtr CopyPicture(const TexturePtr &texture);

    // Each pixel's brightness d = (r + g + b) / 3 blends from mainColor (d = 0) to subColor (d = 1);
    // the result is opaque and no alpha is used.
    static TexturePtr ExchangeLayerColorTexture(const TexturePtr &inputTexture, const Color &mainColor,
                                                const Color &subColor);

    // The whole picture, pivot at its lower left corner.
    static std::optional<DisplayPicture> ToDisplayPicture(const TexturePtr &texture);

    // The outline of a node's picture by its image type (0 rectangle with `roundness` on every
    // corner, 1 square, 2 circle, 3 triangle, 4 diamond, 5 pentagon, 6 hexagon, 7 star; any other
    // value the rounded rectangle). Returns the shape.
    static VectorShape *UpdateShapeImageType(VectorShape *shape, int imageType, qreal roundness);
};

} // namespace relmap
