#include "engine/PhraseBreaks.h"

#include <QList>
#include <QStringView>

#include <algorithm>

namespace relmap {

namespace {

enum class Kind { Hiragana, Katakana, Kanji, Stop, Closing, Opening, Space, Other };

Kind kindOf(char32_t c)
{
    if (c >= 0x3041 && c <= 0x309F)
        return Kind::Hiragana;
    if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return Kind::Katakana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3005 || c == 0x3006)
        return Kind::Kanji;
    switch (c) {
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF01:
    case 0xFF1F:
    case 0x2026:
    case 0x30FB:
    case 0xFF1A:
    case 0xFF1B:
    case '!':
    case '?':
    case ',':
    case '.':
    case ':':
    case ';':
        return Kind::Stop;
    case 0x300D:
    case 0x300F:
    case 0xFF09:
    case 0x3011:
    case 0x3015:
    case 0x3009:
    case 0x300B:
    case ')':
    case 0x201D:
    case 0x2019:
        return Kind::Closing;
    case 0x300C:
    case 0x300E:
    case 0xFF08:
    case 0x3010:
    case 0x3014:
    case 0x3008:
    case 0x300A:
    case '(':
    case 0x201C:
    case 0x2018:
        return Kind::Opening;
    default:
        break;
    }
    return QChar::isSpace(c) ? Kind::Space : Kind::Other;
}

bool isJapanese(Kind k)
{
    return k == Kind::Hiragana || k == Kind::Katakana || k == Kind::Kanji;
}

// Whether a line may break between a and b; only asked where one side is Japanese.
bool mayBreak(Kind a, Kind b)
{
    if (a == Kind::Space || b == Kind::Space)
        return true;
    if (b == Kind::Stop || b == Kind::Closing || a == Kind::Opening)
        return false;
    if (a == Kind::Stop || b == Kind::Opening)
        return true;
    if (a == Kind::Closing)
        return b != Kind::Hiragana; // 「山田」を stays one phrase
    // A phrase ends where its hiragana tail meets the next word.
    return a == Kind::Hiragana && b != Kind::Hiragana;
}

} // namespace

QString KeepPhrasesTogether(const QString &text)
{
    const QList<uint> characters = QStringView(text).toUcs4();
    if (std::none_of(characters.begin(), characters.end(), [](uint c) { return isJapanese(kindOf(c)); }))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 2);
    Kind previous = Kind::Space;
    bool first = true;
    // A word of one or two kana that opens a phrase (この, その, ご) leans on the word after it.
    int kanaRun = 0;
    bool runOpensPhrase = true;
    for (const char32_t c : characters) {
        // The long-vowel mark belongs to the word it lengthens (グループ, すごーい).
        const Kind kind =
            c == 0x30FC && (previous == Kind::Hiragana || previous == Kind::Katakana) ? previous : kindOf(c);
        bool joined = !first && (isJapanese(previous) || isJapanese(kind)) && !mayBreak(previous, kind);
        if (!joined && previous == Kind::Hiragana && isJapanese(kind) && kanaRun <= 2 && runOpensPhrase)
            joined = true;
        if (joined)
            out += QChar(0x2060);
        out += QChar::fromUcs4(c);
        if (kind == Kind::Hiragana) {
            if (previous != Kind::Hiragana) {
                runOpensPhrase = first || !joined;
                kanaRun = 0;
            }
            ++kanaRun;
        }
        previous = kind;
        first = false;
    }
    return out;
}

} // namespace relmap
