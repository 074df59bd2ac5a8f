#pragma once

#include "core/SystemLanguage.h"

#include <QString>

namespace relmap {

// Texts the user reads, looked up by key in the app's tables (Qt Linguist, id-based). English is
// always installed underneath, so a key without a text in the user's language falls back to English,
// and a key in no table comes back as itself.
class Localization
{
public:
    // Installs the tables "<baseName>_en.qm" and, for a language that has its own table, that one on
    // top, from directory (the embedded tables by default). Replaces what an earlier call installed.
    // Returns false when the English table cannot be loaded.
    static bool Install(SystemLanguage language, const QString &directory = QStringLiteral(":/i18n"),
                        const QString &baseName = QStringLiteral("relmap"));
    static void Uninstall();

    static QString Text(const QString &key);

    // The table name suffix for a language ("ja"), or empty when English serves it.
    static QString TableSuffix(SystemLanguage language);
};

} // namespace relmap
