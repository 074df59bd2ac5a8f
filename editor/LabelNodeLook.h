#pragma once

#include "engine/Color.h"
#include "engine/Texture2D.h"
#include "model/Enumerations.h"

#include <QString>

namespace relmap {

class GameObject;

// The look shared by relation and group nodes: a frame with a label, or a picture.
struct LabelNodeLook
{
    QString name;
    TexturePtr picture;
    Color backColor, foreColor, frameColor;
    bool isFrame = false;
    ImageType imageType = ImageType::Rectangle;
    bool imageOnly = false;
    bool vertical = false;
    float objectScale = 1;

    // Draws the look into the layer's "ObjectFrame", "ObjectFrame/Label" and "Image".
    void Render(GameObject *layer) const;
    // Outline of the visible part for the selection state at the zoom.
    void ApplySelection(GameObject *layer, bool selected, float displayScale) const;
};

} // namespace relmap
