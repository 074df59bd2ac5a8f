#pragma once

#include <QString>

namespace relmap {

// The app's version: the project version of the build.
inline QString AppVersion()
{
    return QStringLiteral(RELMAP_VERSION);
}

} // namespace relmap
