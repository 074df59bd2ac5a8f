#pragma once

#include "engine/LineMaterial.h"
#include "core/Texture2D.h"

#include <functional>

namespace relmap {

class GameObject;

// What lines are drawn with: the solid and the two dash materials, the arrow-head template (a
// picture pointing towards -x at rotation 0, so a head turned along the line points out of it) and the
// picture that fills group frames.
struct LineAssets
{
    LineMaterial lineDefault;
    LineMaterial lineDash1;
    LineMaterial lineDash2;
    std::function<GameObject *(GameObject *parent)> arrowTemplate;
    TexturePtr objectFrame;

    // The editor's own look.
    static const LineAssets &Default();
};

} // namespace relmap
