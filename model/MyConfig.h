#pragma once

#include "core/Color.h"
#include "model/Enumerations.h"

#include <QString>

namespace relmap {

// "Config" of the diagram text; fields in writing order. Absent members read as zero values.
struct MyConfig
{
    QString DiagramID;
    QString BackgroundBase64;
    Color BackColor;
    bool IsRepeat = false;
    bool IsMarginPrint = false;
    float BackgroundAlpha = 0.0f;
    float DisplayScale = 0.0f;
    int ImageResolution = 0;
    QString Title;
    float CanvasSizeWidth = 0.0f;
    float CanvasSizeHeight = 0.0f;
    DiagramMode Mode = DiagramMode::CorrelationDiagram;
    int DefaultTemplate = 0;
    int TreeLineWidth = 0;
    LineType TreeLineType = LineType::Straight;
    Color TreeLineColor;

    friend bool operator==(const MyConfig &, const MyConfig &) = default;
};

} // namespace relmap
