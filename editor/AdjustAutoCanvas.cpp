#include "editor/AdjustAutoCanvas.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <QDebug>

#include <algorithm>

namespace relmap {

float AdjustAutoCanvas::ScaleRatio(int screenWidth, int screenHeight)
{
    return std::min(float(screenWidth) / DEPEND_W, float(screenHeight) / DEPEND_H);
}

void AdjustAutoCanvas::Start()
{
    const QSize screen = engine().screenSize();
    _scaleRatio = ScaleRatio(screen.width(), screen.height());
    auto *canvas = GetComponent<Canvas>();
    if (!canvas) {
        qWarning().noquote() << "AdjustAutoCanvas on" << gameObject()->path() << "has no canvas to scale";
        return;
    }
    // The engine's scaler blends the width and height ratios; its ends give exactly one of them.
    canvas->SetReferenceResolution({DEPEND_W, DEPEND_H});
    const bool widthLimits = float(screen.width()) / DEPEND_W <= float(screen.height()) / DEPEND_H;
    canvas->SetMatchWidthOrHeight(widthLimits ? 0.0 : 1.0);
}

} // namespace relmap
