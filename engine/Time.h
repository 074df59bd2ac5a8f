#pragma once

namespace relmap {

// The clock of one engine. Frames advance it by the step they are given, so tests and headless runs
// see exact, repeatable times; the app's timer steps by the measured real interval.
struct FrameClock
{
    double time = 0.0;              // scaled game time since the engine started
    double deltaTime = 0.0;         // scaled duration of the current frame
    double unscaledTime = 0.0;      // real time since the engine started
    double unscaledDeltaTime = 0.0; // real duration of the current frame
    double timeScale = 1.0;
    long long frameCount = 0; // frames begun so far; the first frame is 1

    void Advance(double realSeconds);
};

// Read access to the current engine's clock, in the names game code expects.
class Time
{
public:
    static double time();
    static double deltaTime();
    static double unscaledTime();
    static double unscaledDeltaTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static double timeScale();
    static void SetTimeScale(double scale);
    static long long frameCount();
};

} // namespace relmap
