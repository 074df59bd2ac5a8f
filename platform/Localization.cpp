/*
 * Loads the text tables and installs them as Qt translators, English first and the user's language
 * above it. Install clears earlier tables and keeps the new ones in two process-wide pointers,
 * since Qt does not take ownership of an installed translator. Text then looks keys up through
 * whatever is installed at that moment.
 */
#include "Localization.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <memory>

namespace relmap {

namespace {

std::unique_ptr<QTranslator> g_english;
std::unique_ptr<QTranslator> g_local;

std::unique_ptr<QTranslator> loadTable(const QString &directory, const QString &baseName,
                                       const QString &suffix)
{
    auto translator = std::make_unique<QTranslator>();
    const QString file =
        QDir(directory).filePath(baseName + QLatin1Char('_') + suffix + QStringLiteral(".qm"));
    if (!translator->load(file)) {
        qWarning("localization: cannot load %s", qPrintable(file));
        return nullptr;
    }
    return translator;
}

} // namespace

bool Localization::Install(SystemLanguage language, const QString &directory, const QString &baseName)
{
    Uninstall();
    g_english = loadTable(directory, baseName, QStringLiteral("en"));
    if (g_english)
        QCoreApplication::installTranslator(g_english.get());
    // With the default arguments Japanese adds relmap_ja.qm; a language with an empty suffix stops
    // at English.
    const QString suffix = TableSuffix(language);
    if (!suffix.isEmpty()) {
        // Installed last, so it is asked first.
        g_local = loadTable(directory, baseName, suffix);
        if (g_local)
            QCoreApplication::installTranslator(g_local.get());
    }
    // Only the English table decides the result; a language table that fails to load leaves a
    // warning and English texts.
    return g_english != nullptr;
}

void Localization::Uninstall()
{
    // Each translator is removed from the application before it is deleted, so Qt holds no pointer
    // to a dead one.
    for (auto *translator : {&g_local, &g_english}) {
        if (*translator)
            QCoreApplication::removeTranslator(translator->get());
        translator->reset();
    }
}

QString Localization::Text(const QString &key)
{
    const QByteArray id = key.toUtf8();
    return qtTrId(id.constData());
}

QString Localization::TableSuffix(SystemLanguage language)
{
    switch (language) {
    case SystemLanguage::Japanese:
        return QStringLiteral("ja");
    default:
        return QString();
    }
}

} // namespace relmap
