/*
 * Steps an engine's clock frame by frame and reads it through static calls, which need a current
 * engine.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

#include <algorithm>

namespace relmap {

void FrameClock::Advance(double realSeconds)
{
    // A negative step counts as zero, so time never runs backwards.
    realSeconds = std::max(0.0, realSeconds);
    ++frameCount;
    unscaledDeltaTime = realSeconds;
    unscaledTime += realSeconds;
    // The scale applies to this step alone: 0.02 s at 0.5 adds 0.01.
    deltaTime = realSeconds * timeScale;
    time += deltaTime;
}

double Time::time()
{
    return Engine::current()->clock().time;
}
double Time::deltaTime()
{
    return Engine::current()->clock().deltaTime;
}
double Time::unscaledTime()
{
    return Engine::current()->clock().unscaledTime;
}
double Time::unscaledDeltaTime()
{
    return Engine::current()->clock().unscaledDeltaTime;
}
double Time::timeScale()
{
    return Engine::current()->clock().timeScale;
}
void Time::SetTimeScale(double scale)
{
    Engine::current()->clock().timeScale = std::max(0.0, scale);
}
long long Time::frameCount()
{
    return Engine::current()->clock().frameCount;
}

} // namespace relmap
