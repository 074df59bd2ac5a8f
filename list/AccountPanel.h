#pragma once

#include <functional>

namespace relmap {

class GameObject;
class ListGameController;

// The account panel of the list screen's header. The accounts screens above the list build it and
// fill its forms; the list screen only opens, closes and switches it through this interface.
class AccountPanel
{
public:
    virtual ~AccountPanel() = default;

    // 0 toggles, 1 opens, 2 closes; the face (signed in or out) follows the account service.
    virtual void OpenMenuUser(int forceOpen) = 0;

    // Whether the panel counts as open (so list actions are held back and a tap outside closes it).
    static inline bool _isOpen = false;

    // Builds the panel under the header layer of a list screen; the app sets it. Without it the
    // list screen has no panel and its account button does nothing.
    using Builder = std::function<AccountPanel *(GameObject *headerCanvas, ListGameController *list)>;
    static inline Builder Build;
};

} // namespace relmap
