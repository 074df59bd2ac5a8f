#pragma once

#include "engine/Engine.h"

namespace relmap {

// Scene calls in the names game code expects, on the current engine.
class SceneManager
{
public:
    static void RegisterScene(const QString &name, std::function<void()> builder)
    {
        Engine::current()->RegisterScene(name, std::move(builder));
    }
    // Applied at the end of the frame; false for an unknown name.
    static bool LoadScene(const QString &name) { return Engine::current()->LoadScene(name); }
    static QString GetActiveSceneName() { return Engine::current()->activeSceneName(); }
};

// The screen size in pixels.
class Screen
{
public:
    static int width() { return Engine::current()->screenSize().width(); }
    static int height() { return Engine::current()->screenSize().height(); }
};

} // namespace relmap
