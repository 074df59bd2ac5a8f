#pragma once

#include <QByteArray>

namespace relmap {

// Qt's PDF writer names each glyph's characters in the font's ToUnicode map by the first code point
// the font maps to that glyph. CJK fonts draw a Kangxi radical (⼭ U+2F2D) and its ideograph (山
// U+5C71) with one glyph, and the radical comes first, so copied or searched text turns 山田 into ⼭⽥.
// This puts the ideograph back in every map entry that names a radical with a compatibility
// ideograph. The entries keep their length, so the file's offsets stay true; anything it does not
// recognise is left as it is.
QByteArray MendPdfTextLayer(QByteArray pdf);

} // namespace relmap
