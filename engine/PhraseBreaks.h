#pragma once

#include <QString>

namespace relmap {

// Japanese has no spaces between words, and Qt's line breaking may break between any two kana or
// kanji, so a label wraps as "バックア / ップ". This keeps a phrase (a run of kanji, katakana or Latin
// with the hiragana that follows it, as 「図を」 or 「バックアップします」) on one line by joining its
// characters with U+2060 WORD JOINER; lines then break between phrases, after closing punctuation and
// before opening brackets. Qt still breaks a phrase wider than the line anywhere, so nothing is cut.
// Texts without kana or kanji come back unchanged.
QString KeepPhrasesTogether(const QString &text);

} // namespace relmap
