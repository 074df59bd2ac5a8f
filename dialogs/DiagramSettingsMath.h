#pragma once

#include <QSize>
#include <QString>

namespace relmap {

// The arithmetic of the diagram settings and background dialogs, apart from their controls.
namespace DiagramSettingsMath {

constexpr float kCanvasMin = 30, kCanvasMax = 400;
constexpr float kAlphaMin = 0.1f, kAlphaMax = 1.0f;

// A typed canvas width or height: a decimal from 30 to 400, anything else (not a number, out of
// range, infinite) gives 30. Full-width digits read as the digits they are.
float CanvasSizeFromText(const QString &text);
// A typed opacity: a decimal from 0.1 to 1, anything else gives 1.
float AlphaFromText(const QString &text);
// How a whole number or decimal is shown in an input: "64", "0.5".
QString NumberText(float value);

// The canvas and the toggles a built-in picture of that pixel size sets on a canvas of that size.
struct ChosenCanvas
{
    float width = 0, height = 0;
    bool isRepeat = false, isMarginPrint = false;
};
// A pattern makes the canvas square on its larger side, repeat on and margin off; a whole picture
// gives the canvas the picture's proportions on its larger side, repeat off and margin on. Halves go
// to the even whole number; nothing is held to the typed 30 to 400.
ChosenCanvas CanvasForPicture(float canvasWidth, float canvasHeight, QSize picture, bool isPattern);

} // namespace DiagramSettingsMath

} // namespace relmap
