#pragma once

#include "engine/Component.h"

#include <QPointF>
#include <QString>

#include <vector>

namespace relmap {

class BoxCollider2D;
class Common;
class GameObject;

// Turns a touch-down into the selection of the node under the finger (brought to the front), or,
// on empty canvas, into showing or hiding the menus with a fade.
class ClickControler : public Component
{
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr qreal kMenuStrip = 100;

    // Set by the help dialog: the next tap on empty canvas shows the menus instead of toggling.
    static inline bool _forceDisplayMenu = false;

    // The touched object among hits reported top-most first: the first with a tag that takes taps,
    // else the last other hit, else none.
    static GameObject *TouchedObject(const std::vector<BoxCollider2D *> &hits);

    void Start() override;
    void Update() override;
    // Acts on a touch-down at a world point, as a tap there.
    void TapAt(QPointF worldPoint);

    Common *_common = nullptr;
    GameObject *_header = nullptr;
    GameObject *_mainmMenu = nullptr;
    GameObject *_mainmBackground = nullptr;

private:
    void makeMenuStrips();
    void toggleMenus();
};

} // namespace relmap
