#pragma once

#include <memory>

namespace relmap {

class AdHelper;
class HouseAdServer;
class Settings;

// The app run's ad network: one server with its ad thread, drawing through one HouseAdLook and
// leaving the app through UrlOpener. Made on first use and torn down with the application object.
class HouseAds
{
public:
    static std::shared_ptr<HouseAdServer> Server();

    // A helper for a screen, with the ids and mode of the settings.
    static std::unique_ptr<AdHelper> MakeHelper(const Settings &settings);
};

} // namespace relmap
