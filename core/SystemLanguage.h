#pragma once

#include <QString>

namespace relmap {

// The engine's system-language codes; stored as 32-bit integers, so the values never change.
enum class SystemLanguage : int {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
    Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
    Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown
};

// The device's language: from the system locale unless overridden (--lang, tests).
SystemLanguage CurrentSystemLanguage();
void OverrideSystemLanguage(SystemLanguage language);
void ClearSystemLanguageOverride();

// Maps a BCP 47 name ("ja", "en-US", "zh-Hant") to a code; Unknown when none fits.
SystemLanguage SystemLanguageFromName(const QString &name);

} // namespace relmap
