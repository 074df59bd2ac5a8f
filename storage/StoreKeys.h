#pragma once

#include <QString>

namespace relmap::StoreKeys {

// The id list; a diagram's record is this prefix directly followed by its identifier.
inline const QString kIdList = QStringLiteral("ds");
inline const QString kOlderLayout = QStringLiteral("Diagrams");

inline QString RecordKey(const QString &id)
{
    return kIdList + id;
}

} // namespace relmap::StoreKeys
