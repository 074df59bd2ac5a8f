#pragma once

#include <QString>

namespace relmap {

// The answer of the back end's dependency check.
enum class BackendStatus { Available, Unavailable, Unreachable };

inline QString BackendStatusName(BackendStatus status)
{
    switch (status) {
    case BackendStatus::Available:
        return QStringLiteral("Available");
    case BackendStatus::Unavailable:
        return QStringLiteral("Unavailable");
    case BackendStatus::Unreachable:
        break;
    }
    return QStringLiteral("Unreachable");
}

} // namespace relmap
