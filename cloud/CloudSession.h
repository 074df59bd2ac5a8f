#pragma once

#include "cloud/AuthClient.h"
#include "cloud/DatabaseController.h"

#include <memory>

namespace relmap {

// The cloud services of the app run: one accounts client, made from the settings when the screens
// first ask for the account service, and database clients for the screens that need one.
class CloudSession
{
public:
    // Makes the accounts client the account service the screens share. headless: keep the session
    // in the data folder's owner-only file and never ask a desktop keyring.
    static void Install(bool headless);
    // The run's accounts client, when the account service is one.
    static std::shared_ptr<AuthClient> Auth();
    // A database client for a screen; answers after it is gone are dropped.
    static std::unique_ptr<DatabaseController> MakeDatabase(DatabaseController::Notice notice);

    // The file of the kept session in the data folder.
    static QString SessionFile();
    // Told on the main thread when the service ends the session (the user is signed out by then).
    static inline std::function<void()> onSessionLost;
};

} // namespace relmap
