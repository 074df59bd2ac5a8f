#pragma once

#include "engine/Engine.h"
#include "engine/EngineView.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace relmap {

class GameObject;

// The reference 1080 x 1920 screen with its view, a canvas "UI" (one unit per pixel, origin at the
// centre), and automation scripts run against both as real Qt input.
class UiTestScene : public ::testing::Test
{
protected:
    void SetUp() override;

    // A child of the canvas with a rect of that size, centred at `at` (canvas units, y up).
    GameObject *make(const QString &name, QSizeF size, QPointF at = {}, GameObject *parent = nullptr);
    // Runs the script; fails the test with the runner's message on an error.
    void run(const QString &script);
    void frames(int n);

    QTemporaryDir dir;
    Engine engine;
    EngineView view{engine};
    GameObject *ui = nullptr;
};

} // namespace relmap
