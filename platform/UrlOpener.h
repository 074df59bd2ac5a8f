#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace relmap {

// Opens web addresses in the user's browser. Only http and https addresses with a host are opened:
// any other scheme (file:, javascript:, mailto:, an app's own) is refused and logged, so an address
// taken from a diagram or a gallery entry can never start a program or read a local file.
class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl &)>;

    // Returns whether the address was handed to the browser.
    static bool Open(const QString &address);
    static bool IsAllowed(const QUrl &url);

    // Replaces the system browser (tests, automation); an empty handler restores it.
    static void SetHandler(Handler handler);
};

} // namespace relmap
