/*
 * Converts a window's frame to and from a short text and fits a restored frame to the desktops
 * present now. FromText() checks only the form and size; whether the position can still be reached
 * is left to FittedTo().
 */
#include "platform/WindowPlacement.h"

#include <QStringList>

namespace relmap {

namespace {
const QString kMaximized = QStringLiteral("maximized");
// How much of the title bar must be on a desktop for the window to count as reachable there.
constexpr int kGrip = 48;
// A stored size beyond these is damage, not a window anyone left.
constexpr int kMinSide = 100;
constexpr int kMaxSide = 16384;
} // namespace

QString WindowPlacement::ToText() const
{
    QString text = QStringLiteral("%1,%2,%3,%4").arg(normal.x()).arg(normal.y()).arg(normal.width()).arg(normal.height());
    if (maximized)
        text += QLatin1Char(',') + kMaximized;
    return text;
}

std::optional<WindowPlacement> WindowPlacement::FromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // A fifth part is accepted only if it is exactly the word, so a trailing comma alone makes the
    // text invalid.
    if (parts.size() != 4 && !(parts.size() == 5 && parts[4] == kMaximized))
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    WindowPlacement placement;
    placement.normal = QRect(values[0], values[1], values[2], values[3]);
    placement.maximized = parts.size() == 5;
    // The limits are inclusive: a side of 100 or 16384 passes, 99 gives none.
    const QSize size = placement.normal.size();
    if (size.width() < kMinSide || size.height() < kMinSide || size.width() > kMaxSide || size.height() > kMaxSide)
        return std::nullopt;
    return placement;
}

std::optional<WindowPlacement> WindowPlacement::FittedTo(const QList<QRect> &desktops) const
{
    if (desktops.isEmpty())
        return std::nullopt;
    // Only the top 48 pixels count, and one desktop alone must show at least 96 by 24 of them. On
    // a desktop 1920 wide starting at 0, an 800 wide window at x 1800 shows 120 and stays; at 1850
    // it shows 70 and is moved.
    const QRect titleBar(normal.topLeft(), QSize(normal.width(), kGrip));
    for (const QRect &desktop : desktops) {
        const QRect shown = desktop.intersected(titleBar);
        if (shown.width() >= 2 * kGrip && shown.height() >= kGrip / 2)
            return *this;
    }
    WindowPlacement moved = *this;
    const QRect &first = desktops.first();
    // Each side shrinks separately: 3000 by 900 on a 1920 by 1080 desktop becomes 1920 by 900. The
    // size is set first because centring depends on it.
    moved.normal.setSize(normal.size().boundedTo(first.size()));
    moved.normal.moveCenter(first.center());
    return moved;
}

} // namespace relmap
