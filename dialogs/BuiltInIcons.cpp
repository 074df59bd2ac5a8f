/*
 * Lists the built-in icons from an index in the app's resources, builds their resource names and
 * decodes them. Suffixes gives the endings, ResourceName makes a full name of one, and Load adds
 * the folder root and ".png".
 */
#include "dialogs/BuiltInIcons.h"

#include <QFile>
#include <QTextStream>

namespace relmap::BuiltInIcons {

const QStringList &Suffixes()
{
    // The index is read once, on the first call; if it does not open, the list stays empty.
    static const QStringList suffixes = [] {
        QStringList out;
        QFile list(QStringLiteral(":/ImageIcon/icons.txt"));
        if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
            return out;
        QTextStream in(&list);
        while (!in.atEnd()) {
            // Keeps a line's first word: "12 cat" gives "12". Blank lines and those starting with
            // "#" are skipped.
            const QString line = in.readLine().trimmed();
            if (!line.isEmpty() && !line.startsWith(u'#'))
                out << line.section(u' ', 0, 0);
        }
        return out;
    }();
    return suffixes;
}

QString ResourceName(const QString &suffix)
{
    return QStringLiteral("ImageIcon/icon") + suffix;
}

QString ResourceNameOfButton(const QString &buttonName)
{
    // "Button12" becomes "ImageIcon/icon12".
    return ResourceName(QString(buttonName).remove(QStringLiteral("Button")));
}

TexturePtr Load(const QString &resourceName, QString *error)
{
    QFile file(QStringLiteral(":/") + resourceName + QStringLiteral(".png"));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("There is no picture resource %1.").arg(resourceName);
        return nullptr;
    }
    return Texture2D::Decode(file.readAll(), error);
}

} // namespace relmap::BuiltInIcons
