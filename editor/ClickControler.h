#pragma once

#include "engine/Component.h"

#include <QPointF>
#include <QString>

#include <optional>

#include <vector>

namespace relmap {

class BoxCollider2D;
class Common;
class GameObject;

// Turns a touch-down into the selection of the node under the finger (brought to the front). On empty
// canvas a finger that moves past a few pixels pans the canvas; one lifted without moving shows or
// hides the menus with a fade (on the lift, since a touch-down may become a pan). A second finger
// makes it a pinch or a two-finger pan instead.
class ClickControler : public Component
{
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr qreal kMenuStrip = 100;
    // Screen pixels a finger on empty canvas moves before it pans.
    static constexpr qreal kPanThreshold = 24;

    // Set by the help dialog: the next tap on empty canvas shows the menus instead of toggling.
    static inline bool _forceDisplayMenu = false;

    // The touched object among hits reported top-most first: the first with a tag that takes taps,
    // else the last other hit, else none.
    static GameObject *TouchedObject(const std::vector<BoxCollider2D *> &hits);

    void Start() override;
    void Update() override;
    // Acts on a touch-down at a world point: a node is selected at once, empty canvas waits for the
    // finger to move or lift.
    void TapAt(QPointF worldPoint);

    Common *_common = nullptr;
    GameObject *_header = nullptr;
    GameObject *_mainmMenu = nullptr;
    GameObject *_mainmBackground = nullptr;

private:
    void makeMenuStrips();
    void toggleMenus();
    void followPress();

    // A finger down on empty canvas: where it went down, where the canvas stood, whether it pans.
    struct Press
    {
        QPointF screen, canvas;
        bool panning = false;
    };
    std::optional<Press> m_press;
};

} // namespace relmap
