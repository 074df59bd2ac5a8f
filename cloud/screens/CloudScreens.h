#pragma once

namespace relmap {

// Wires the cloud screens into the app: the accounts client as the account service, the account
// panel into the list screen, and the notice when the service ends a session.
struct CloudScreens
{
    static void Install(bool headless);
};

} // namespace relmap
