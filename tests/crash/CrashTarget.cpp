/*
 * Turns target names into the stores that crash trials can write. Names has to list just what Make
 * accepts, since the driver runs the whole list when no target is given and stops on a null
 * target.
 */
#include "tests/crash/CrashTarget.h"

#include "tests/crash/PrefsCrashTarget.h"
#ifdef RELMAP_CRASH_DIAGRAMS
#include "tests/crash/DiagramCrashTarget.h"
#endif

namespace relmap::crash {

QStringList CrashTarget::Names()
{
    QStringList names{QStringLiteral("prefs")};
#ifdef RELMAP_CRASH_DIAGRAMS
    names << QStringLiteral("diagrams");
#endif
    return names;
}

std::unique_ptr<CrashTarget> CrashTarget::Make(const QString &name)
{
    if (name == QLatin1String("prefs"))
        return std::make_unique<PrefsCrashTarget>();
#ifdef RELMAP_CRASH_DIAGRAMS
    if (name == QLatin1String("diagrams"))
        return std::make_unique<DiagramCrashTarget>();
#endif
    return nullptr;
}

} // namespace relmap::crash
