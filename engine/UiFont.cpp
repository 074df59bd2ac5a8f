/*
 * Builds the shared font, rounding the size to whole pixels and to at least 1, since QFont accepts
 * no pixel size of zero.
 */
#include "engine/UiFont.h"

#include <algorithm>
#include <cmath>

namespace relmap {

QString UiFont::family()
{
    return QStringLiteral("Noto Sans CJK JP");
}

QFont UiFont::Font(qreal size, bool bold)
{
    QFont font(family());
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setBold(bold);
    return font;
}

} // namespace relmap
