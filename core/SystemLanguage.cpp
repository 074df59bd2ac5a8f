/*
 * Turns locale names into the engine's language codes and answers which language the program runs
 * in. The current language is the override when one is set, and otherwise the system locale's name
 * put through the same mapping. The override is one value for the whole process and has no lock,
 * so set or clear it while no other thread asks for the language.
 */
#include "core/SystemLanguage.h"

#include <QLocale>
#include <optional>

namespace relmap {

namespace {
// Empty means "ask the system". An override of Unknown still counts as set, so only
// ClearSystemLanguageOverride brings the system locale back.
std::optional<SystemLanguage> g_override;
}

SystemLanguage SystemLanguageFromName(const QString &name)
{
    // QLocale does the parsing. The territory is not looked at below, so "en-US" and "en-GB" both
    // give English; a name QLocale cannot parse becomes the C locale and ends as Unknown.
    const QLocale locale(name);
    switch (locale.language()) {
    case QLocale::Afrikaans: return SystemLanguage::Afrikaans;
    case QLocale::Arabic: return SystemLanguage::Arabic;
    case QLocale::Basque: return SystemLanguage::Basque;
    case QLocale::Belarusian: return SystemLanguage::Belarusian;
    case QLocale::Bulgarian: return SystemLanguage::Bulgarian;
    case QLocale::Catalan: return SystemLanguage::Catalan;
    case QLocale::Chinese:
        // Chinese is told apart by script, which QLocale fills in when the name has none: "zh-TW"
        // gives Traditional, "zh-CN" Simplified. The plain Chinese code is never returned.
        if (locale.script() == QLocale::TraditionalChineseScript)
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    case QLocale::Czech: return SystemLanguage::Czech;
    case QLocale::Danish: return SystemLanguage::Danish;
    case QLocale::Dutch: return SystemLanguage::Dutch;
    case QLocale::English: return SystemLanguage::English;
    case QLocale::Estonian: return SystemLanguage::Estonian;
    case QLocale::Faroese: return SystemLanguage::Faroese;
    case QLocale::Finnish: return SystemLanguage::Finnish;
    case QLocale::French: return SystemLanguage::French;
    case QLocale::German: return SystemLanguage::German;
    case QLocale::Greek: return SystemLanguage::Greek;
    case QLocale::Hebrew: return SystemLanguage::Hebrew;
    case QLocale::Hungarian: return SystemLanguage::Hungarian;
    case QLocale::Icelandic: return SystemLanguage::Icelandic;
    case QLocale::Indonesian: return SystemLanguage::Indonesian;
    case QLocale::Italian: return SystemLanguage::Italian;
    case QLocale::Japanese: return SystemLanguage::Japanese;
    case QLocale::Korean: return SystemLanguage::Korean;
    case QLocale::Latvian: return SystemLanguage::Latvian;
    case QLocale::Lithuanian: return SystemLanguage::Lithuanian;
    case QLocale::NorwegianBokmal:
    // The engine has one code for both written forms of Norwegian, and likewise one for Serbian
    // and Croatian below.
    case QLocale::NorwegianNynorsk: return SystemLanguage::Norwegian;
    case QLocale::Polish: return SystemLanguage::Polish;
    case QLocale::Portuguese: return SystemLanguage::Portuguese;
    case QLocale::Romanian: return SystemLanguage::Romanian;
    case QLocale::Russian: return SystemLanguage::Russian;
    case QLocale::Serbian:
    case QLocale::Croatian: return SystemLanguage::SerboCroatian;
    case QLocale::Slovak: return SystemLanguage::Slovak;
    case QLocale::Slovenian: return SystemLanguage::Slovenian;
    case QLocale::Spanish: return SystemLanguage::Spanish;
    case QLocale::Swedish: return SystemLanguage::Swedish;
    case QLocale::Thai: return SystemLanguage::Thai;
    case QLocale::Turkish: return SystemLanguage::Turkish;
    case QLocale::Ukrainian: return SystemLanguage::Ukrainian;
    case QLocale::Vietnamese: return SystemLanguage::Vietnamese;
    default: return SystemLanguage::Unknown;
    }
}

SystemLanguage CurrentSystemLanguage()
{
    if (g_override)
        return *g_override;
    return SystemLanguageFromName(QLocale::system().name());
}

void OverrideSystemLanguage(SystemLanguage language) { g_override = language; }

void ClearSystemLanguageOverride() { g_override.reset(); }

} // namespace relmap
