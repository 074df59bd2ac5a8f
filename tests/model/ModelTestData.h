/*
 * Reads a named file from the test data folder as UTF-8, or gives a null string if it can't be
 * opened.
 */
#pragma once

#include <QFile>
#include <QString>

namespace relmap::test {

inline QString ReadModelFixture(const char *name)
{
    QFile file(QStringLiteral(RELMAP_TEST_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace relmap::test
