#pragma once

#include <functional>

namespace relmap {

class GameObject;

// The account panel's shared state: whether it counts as open (so a tap outside closes it), and how
// its touch area is sized. The accounts screen code that fills the panel's forms sets the hook.
struct AccountPanel
{
    static inline bool _isOpen = false;
    static inline std::function<void(GameObject *panel)> UpdateTouchArea;
};

} // namespace relmap
