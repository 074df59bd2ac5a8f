#pragma once

#include "engine/Component.h"

namespace relmap {

class BackgroundController;
class Common;
struct Config;
class GameObject;

// Two fingers spread or pinched set the zoom between vMin and vMax in steps of 0.1, measured from the
// distance when the second finger touched down. On a desktop the wheel and Ctrl+wheel (or a
// trackpad pinch) step the zoom by 0.1 too.
class PinchInOutController : public Component
{
public:
    static constexpr double kPixelsPerStep = 190; // 1900 pixels of spread: one whole unit of zoom

    float vMin = 0.2f;
    float vMax = 2.0f;
    float orgDisplay = 0;
    float orgScale = 1;
    float v = 1;

    // The zoom for a spread from the start of the gesture: clamped, then cut to tenths.
    static double SteppedZoom(float orgScale, float orgDisplay, float distance, float vMin, float vMax, float *v);

    void Start() override;
    void Update() override;
    // Applies a zoom: the settings and the slider, whose handler redraws the canvas. False if unchanged.
    bool ApplyZoom(double zoom);

    Common *_common = nullptr;
    Config *_config = nullptr;
    BackgroundController *_background = nullptr;
    GameObject *_scaleSlider = nullptr;

private:
    void desktopZoom();
    double m_pinchSum = 0;
};

} // namespace relmap
