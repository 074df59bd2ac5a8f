#pragma once

#include "core/Color.h"
#include "ui/MsgBoxButton.h"

namespace relmap {

class GameObject;
class MsgBox;

// The look of the message box: a dimmed screen behind a white rounded card with a soft shadow, the
// message centred in it and the buttons in one row of comfortable thumb size.
class MsgBoxLook
{
public:
    struct ButtonColors
    {
        Color fill;
        Color text;
    };
    static ButtonColors ColorsOf(MsgBoxButton kind);
    static constexpr Color kGuardColor{0.06f, 0.08f, 0.14f, 0.55f};

    // Fills the screen's message layer (a root object with a canvas) with its box, tags the layer
    // "MsgCanvas" and switches it off.
    static MsgBox *Build(GameObject *msgCanvas);
};

} // namespace relmap
