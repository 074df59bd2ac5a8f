/*
 * Makes identifiers for records such as groups from Qt's random UUIDs.
 */
#include "model/Identifier.h"

#include <QUuid>

namespace relmap {

QString NewIdentifier()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace relmap
