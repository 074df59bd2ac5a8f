#include "tests/crash/CrashTarget.h"

#include "tests/crash/PrefsCrashTarget.h"

namespace relmap::crash {

std::unique_ptr<CrashTarget> CrashTarget::Make(const QString &name)
{
    if (name == QLatin1String("prefs"))
        return std::make_unique<PrefsCrashTarget>();
    return nullptr;
}

} // namespace relmap::crash
