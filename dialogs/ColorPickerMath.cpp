/*
 * Converts colour channels between the two scales and turns typed text or slider positions into
 * whole channel values.
 */
#include "dialogs/ColorPickerMath.h"

#include <algorithm>
#include <cmath>

namespace relmap::ColorPickerMath {

Color Generate255RGB(Color c)
{
    auto channel = [](float v) { return std::trunc(v * 255.0f); };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

Color From255(Color c255)
{
    return {c255.r / 255.0f, c255.g / 255.0f, c255.b / 255.0f, c255.a};
}

int ChannelFromText(const QString &text)
{
    bool ok = false;
    // KC folding makes full-width digits plain before parsing; empty text or a number too large
    // for int also gives 1, while 256 gives 0.
    const int value = text.normalized(QString::NormalizationForm_KC).trimmed().toInt(&ok);
    if (!ok)
        return 1;
    return value < 0 || value > 255 ? 0 : value;
}

int ChannelFromSlider(double value)
{
    if (!std::isfinite(value))
        return 0;
    return std::clamp(int(std::trunc(value)), 0, 255);
}

} // namespace relmap::ColorPickerMath
