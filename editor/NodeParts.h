#pragma once

#include "core/Color.h"

namespace relmap {

class GameObject;
class Text;
class VectorShape;

// The drawing parts of the node templates, and the one look that differs between a label read
// across and one read top to bottom.
class NodeParts
{
public:
    // Node parts are moved far more often than they change: each keeps its drawing as a pixmap.
    // They let the pointer through; the node's hit boxes take the taps.
    static VectorShape *AddShape(GameObject *o, Color fill);
    // One line centred in the rect, shrunk to its width down to a third of the size, then cut.
    static Text *AddText(GameObject *o, qreal fontSize, bool bold);

    static VectorShape *Shape(GameObject *o);
    static Text *Label(GameObject *o);

    // The outline a node part shows: the selection's, the record's frame, or none, with the rounded
    // corners of the node's size and zoom unless the part is sharp (a square picture).
    struct Outline
    {
        bool selected = false;
        bool framed = false;
        Color frameColor;
        bool sharp = false;
        float objectScale = 1;
        float zoom = 1;
    };
    static void ApplyOutline(VectorShape *shape, const Outline &outline);

    // A vertical label turns its frame by -90 degrees; the label itself is turned back and reads top
    // to bottom along the frame's length, so its rect is the frame's turned one.
    static void SetVertical(GameObject *frame, GameObject *label, bool vertical);
};

} // namespace relmap
