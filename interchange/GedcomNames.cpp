/*
 * Cleans NAME values; slashes become spaces first, so "Anna/Berg/" gives "Anna Berg".
 */
#include "interchange/GedcomNames.h"

namespace relmap::gedcom {

QString PersonName(const QString &value)
{
    QString name = value;
    name.replace(QLatin1Char('/'), QLatin1Char(' '));
    return name.simplified();
}

} // namespace relmap::gedcom
