#include "UrlOpener.h"

#include <QDesktopServices>

namespace relmap {

namespace {
UrlOpener::Handler g_handler;
}

bool UrlOpener::IsAllowed(const QUrl &url)
{
    // QUrl lower-cases the scheme, so "HTTPS:" is caught as well.
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool UrlOpener::Open(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!IsAllowed(url)) {
        // Encoded, so a hostile address cannot forge log lines.
        qWarning("url: refused to open \"%s\"", QUrl::toPercentEncoding(address, ":/?#&=").constData());
        return false;
    }
    if (g_handler)
        return g_handler(url);
    return QDesktopServices::openUrl(url);
}

void UrlOpener::SetHandler(Handler handler)
{
    g_handler = std::move(handler);
}

} // namespace relmap
