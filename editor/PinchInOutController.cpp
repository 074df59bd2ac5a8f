#include "editor/PinchInOutController.h"

#include "editor/BackgroundController.h"
#include "editor/Common.h"
#include "editor/EditorTags.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Slider.h"

#include <QLineF>

#include <cmath>

namespace relmap {

double PinchInOutController::SteppedZoom(float orgScale, float orgDisplay, float distance, float vMin,
                                         float vMax, float *v)
{
    // A spread from 300 to 500 pixels at zoom 1 gives 1 + 200 / 1900 = 1.105: v receives that, the
    // caller gets 1.1.
    float value = orgScale + (distance - orgDisplay) / 1900.0f;
    if (value > vMax)
        value = vMax;
    else if (value < vMin)
        value = vMin;
    if (v)
        *v = value;
    // Cut to tenths in double precision; the small allowance keeps 2.0f from reading as 1.9.
    return std::trunc(double(value) * 10.0 + 1e-6) / 10.0;
}

void PinchInOutController::Start()
{
    _common = Common::Find();
    if (_common)
        _config = &_common->config();
    if (GameObject *bg = GameObject::FindWithTag(EditorTags::Background))
        _background = bg->GetComponent<BackgroundController>();
    if (GameObject *menu = GameObject::FindWithTag(EditorTags::MainMenu))
        _scaleSlider = menu->Find(QStringLiteral("ScaleSlider"));
}

bool PinchInOutController::ApplyZoom(double zoom)
{
    if (!_config || float(zoom) == _config->DisplayScale)
        return false;
    _config->DisplayScale = float(zoom);
    auto *slider = _scaleSlider ? _scaleSlider->GetComponent<Slider>() : nullptr;
    if (slider)
        slider->SetValue(_background ? _background->ladder().RungOf(zoom) : std::round(zoom * 10));
    else if (_background)
        _background->UpdateBackground();
    return true;
}

void PinchInOutController::Update()
{
    // A dialog's own pinch and wheel (the cropper's zoom) must not zoom the diagram under it.
    if (!_config || (_common && _common->IsOpenedDialog()))
        return;
    if (Input::touchCount() < 2) {
        desktopZoom();
        return;
    }
    const Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
    const float distance = float(QLineF(t0.position, t1.position).length());
    if (t1.phase == TouchPhase::Began) {
        orgDisplay = distance;
        orgScale = _config->DisplayScale;
        // The lowest zoom follows the diagram as it is when the fingers go down.
        if (_background)
            _background->RefreshLadder();
    } else if (t0.phase == TouchPhase::Moved && t1.phase == TouchPhase::Moved) {
        if (_background) {
            vMin = float(_background->ladder().lowest());
            ApplyZoom(_background->ladder().Pinched(orgScale, distance - orgDisplay, &v));
        } else {
            ApplyZoom(SteppedZoom(orgScale, orgDisplay, distance, vMin, vMax, &v));
        }
    }
}

void PinchInOutController::desktopZoom()
{
    // A wheel notch is one step; pinch amounts gather until they make a step.
    m_pinchSum += Input::pinchDelta();
    int steps = int(std::trunc(m_pinchSum / 0.1));
    m_pinchSum -= steps * 0.1;
    steps += int(std::round(Input::mouseScrollDelta().y()));
    if (steps == 0)
        return;
    if (!_background) {
        const double current = std::round(double(_config->DisplayScale) * 10) / 10;
        ApplyZoom(std::clamp(current + steps * 0.1, double(vMin), double(vMax)));
        return;
    }
    // Below the tenths, the lowest zoom follows the diagram as it is now.
    if (steps < 0 && _config->DisplayScale <= ZoomLadder::kTenthsFrom + 0.05)
        _background->RefreshLadder();
    vMin = float(_background->ladder().lowest());
    _background->SetWheelZooming(true);
    ApplyZoom(_background->ladder().Step(_config->DisplayScale, steps));
    _background->SetWheelZooming(false);
}

} // namespace relmap
