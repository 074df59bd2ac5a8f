#include "dialogs/DiagramSettingsMath.h"

#include "model/Config.h"

#include <algorithm>
#include <cmath>

namespace relmap::DiagramSettingsMath {

namespace {

bool readDecimal(const QString &text, float *value)
{
    bool ok = false;
    *value = text.normalized(QString::NormalizationForm_KC).trimmed().toFloat(&ok);
    return ok && std::isfinite(*value);
}

// To the nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4).
float roundHalfEven(float v)
{
    const float down = std::floor(v);
    const float rest = v - down;
    if (rest > 0.5f)
        return down + 1;
    if (rest < 0.5f)
        return down;
    return std::fmod(down, 2.0f) == 0 ? down : down + 1;
}

} // namespace

float CanvasSizeFromText(const QString &text)
{
    float v = 0;
    if (!readDecimal(text, &v) || v < kCanvasMin || v > kCanvasMax)
        return kCanvasMin;
    return v;
}

float AlphaFromText(const QString &text)
{
    float v = 0;
    if (!readDecimal(text, &v) || v < kAlphaMin || v > kAlphaMax)
        return 1.0f;
    return v;
}

QString NumberText(float value)
{
    return QString::number(value, 'g', 7);
}

ChosenCanvas CanvasForPicture(float canvasWidth, float canvasHeight, QSize picture, bool isPattern)
{
    float a = std::max(canvasWidth, canvasHeight);
    // A canvas of no size would divide by zero: it is taken at the size a new diagram has.
    if (!std::isfinite(a) || a <= 0)
        a = Config().CanvasSizeWidth;
    const float w = float(picture.width()), h = float(picture.height());
    const float c = std::max(w, h);
    ChosenCanvas out;
    out.isRepeat = isPattern;
    out.isMarginPrint = !isPattern;
    if (c <= 0) {
        out.width = canvasWidth;
        out.height = canvasHeight;
        return out;
    }
    const float e = c / a; // pixels per canvas unit
    if (isPattern) {
        out.width = out.height = roundHalfEven(c / e);
    } else {
        out.width = roundHalfEven(w / e);
        out.height = roundHalfEven(h / e);
    }
    return out;
}

} // namespace relmap::DiagramSettingsMath
