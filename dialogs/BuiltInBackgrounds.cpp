/*
 * Lists the built-in backgrounds from an index in the app's resources, maps button names to
 * resource names and decodes the pictures. The suffixes read here become part of the chooser's
 * button names, and the two name functions recover them from there.
 */
#include "dialogs/BuiltInBackgrounds.h"

#include <QFile>
#include <QTextStream>

namespace relmap::BuiltInBackgrounds {

namespace {

// Takes only lines of exactly two words whose first is the kind: "Sheet 3" yields "3" for "Sheet".
// An index that does not open gives an empty list.
QStringList suffixesOf(const QString &kind)
{
    QStringList out;
    QFile list(QStringLiteral(":/Background/backgrounds.txt"));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().trimmed().split(u' ', Qt::SkipEmptyParts);
        if (parts.size() == 2 && parts[0] == kind)
            out << parts[1];
    }
    return out;
}

} // namespace

const QStringList &SheetSuffixes()
{
    // Read on the first call and kept, an empty result included.
    static const QStringList suffixes = suffixesOf(QStringLiteral("Sheet"));
    return suffixes;
}

const QStringList &ParticleSuffixes()
{
    static const QStringList suffixes = suffixesOf(QStringLiteral("Particle"));
    return suffixes;
}

QString SheetResourceOfButton(const QString &buttonName)
{
    // remove changes the string in place, hence the copy. "ImageSheet3" becomes
    // "Background/BackgroundSheet3".
    return QStringLiteral("Background/BackgroundSheet") + QString(buttonName).remove(QStringLiteral("ImageSheet"));
}

QString ParticleResourceOfButton(const QString &buttonName)
{
    return QStringLiteral("Background/BackgroundParticle") +
           QString(buttonName).remove(QStringLiteral("ImageParticle"));
}

bool IsParticle(const QString &name)
{
    return name.contains(QStringLiteral("Particle"));
}

TexturePtr Load(const QString &resourceName, QString *error)
{
    // Sheets are kept as JPEG, patterns as PNG.
    for (const char *extension : {".jpg", ".png"}) {
        // The first file that opens decides: if it does not decode, the other extension is not
        // tried.
        QFile file(QStringLiteral(":/") + resourceName + QString::fromLatin1(extension));
        if (file.open(QIODevice::ReadOnly))
            return Texture2D::Decode(file.readAll(), error);
    }
    if (error)
        *error = QStringLiteral("There is no picture resource %1.").arg(resourceName);
    return nullptr;
}

} // namespace relmap::BuiltInBackgrounds
