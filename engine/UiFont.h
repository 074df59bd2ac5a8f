#pragma once

#include <QFont>

namespace relmap {

// The font of every text: Noto Sans CJK JP, which covers Latin, kana and kanji, at a size in local
// units. Hinting is off so a layout keeps its proportions at any zoom.
class UiFont
{
public:
    static QString family();
    static QFont Font(qreal size, bool bold = false);
};

} // namespace relmap
