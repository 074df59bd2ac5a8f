#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace relmap {

// Where the app's window was when it last closed, kept in the preference store as a short text
// ("x,y,width,height" and ",maximized" when it was). Full screen is never kept: the next run opens
// as the window was before F11.
struct WindowPlacement
{
    static inline const QString kPrefsKey = QStringLiteral("WindowPlacement");

    QRect normal; // the window's frame when neither maximised nor full screen
    bool maximized = false;

    QString ToText() const;
    // None for a text that is not one of ToText's, or a window too small to use.
    static std::optional<WindowPlacement> FromText(const QString &text);
    // This placement when enough of it shows on one of the desktops (their available rects) to be
    // grabbed and moved; otherwise the same size centred on the first desktop, shrunk to fit it.
    // None without desktops.
    std::optional<WindowPlacement> FittedTo(const QList<QRect> &desktops) const;
};

} // namespace relmap
