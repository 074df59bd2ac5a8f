#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"
#include "model/Enumerations.h"
#include "model/ModelColors.h"

#include <QSizeF>
#include <QString>

namespace relmap {

// The settings of the open diagram. A constructed Config holds the defaults the editor starts from
// before the diagram text overwrites every field.
struct Config
{
    // Carried unchanged through the diagram text; the app never sets it.
    QString DiagramID;
    TexturePtr Background;
    Color BackColor = Color::white();
    bool IsRepeat = true;
    bool IsMarginPrint = false;
    float BackgroundAlpha = 1.0f;
    float DisplayScale = 1.0f;
    QString Title;
    float CanvasSizeWidth = 64.0f;
    float CanvasSizeHeight = 64.0f;
    int ImageResolution = 4;
    DiagramMode Mode = DiagramMode::CorrelationDiagram;
    int DefaultTemplate = 1;
    int TreeLineWidth = 2;
    LineType TreeLineType = LineType::Straight;
    Color TreeLineColor = ModelColors::TreeLine;

    // The canvas in screen pixels: one canvas unit is 40 pixels on a screen 1920 pixels tall.
    QSizeF LocalCanvasSize(double screenHeight) const;
    // Side in pixels of a picture put into a node.
    int AdjustImageSize() const;

    // Field by field; pictures compare as the same shared picture.
    friend bool operator==(const Config &, const Config &) = default;
};

} // namespace relmap
