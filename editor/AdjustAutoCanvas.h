#pragma once

#include "engine/Component.h"

namespace relmap {

// Fits a screen layer laid out for the reference phone screen to the real screen: the layer is scaled
// by the smaller of the width and height ratios, so the whole layout stays in view.
class AdjustAutoCanvas : public Component
{
public:
    static constexpr float DEPEND_W = 1080.0f;
    static constexpr float DEPEND_H = 1920.0f;

    float _scaleRatio = 1.0f;

    void Start() override;

    static float ScaleRatio(int screenWidth, int screenHeight);
};

} // namespace relmap
