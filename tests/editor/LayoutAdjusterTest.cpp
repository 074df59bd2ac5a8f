/*
 * Steps an Engine by hand to check two components: one scales a canvas to the screen, the other
 * moves a CanvasGroup's alpha over time. The scaling test builds a new engine for each screen
 * size, while the fader tests share a fixture whose panel and callback counter serve one fade
 * after another.
 */
#include "editor/AdjustAutoCanvas.h"
#include "editor/CanvasFader.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

// The ratio is the smaller of width / 1080 and height / 1920. On 1440 x 2960 that is 1.333 rather
// than 1.542, and on 1920 x 1080 it is 0.5625 rather than 1.778.
TEST(AdjustAutoCanvas, ScalesTheLayerByTheTighterSide)
{
    struct Case
    {
        QSize screen;
        double ratio;
    };
    const std::vector<Case> cases = {
        {{1080, 1920}, 1.0}, {{720, 1280}, 2.0 / 3.0}, {{1440, 2960}, 4.0 / 3.0},
        {{1080, 2340}, 1.0}, {{1920, 1080}, 0.5625},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen.width());
        Engine engine(c.screen);
        GameObject *layer = GameObject::Create("UI");
        auto *canvas = layer->AddComponent<Canvas>();
        auto *adjust = layer->AddComponent<AdjustAutoCanvas>();
        // The ratio is still 1 here because it is worked out during the first step.
        EXPECT_EQ(adjust->_scaleRatio, 1.0f);
        engine.Step();
        EXPECT_NEAR(adjust->_scaleRatio, c.ratio, 1e-4);
        EXPECT_NEAR(canvas->scaleFactor(), c.ratio, 1e-4);
        // The reference layout fits inside the screen.
        EXPECT_GE(canvas->canvasSize().width(), 1080 - 1e-3);
        EXPECT_GE(canvas->canvasSize().height(), 1920 - 1e-3);
    }
}

class CanvasFaderTest : public ::testing::Test
{
protected:
    void SetUp() override { panel = GameObject::Create("Menu"); }
    qreal alpha() const { return panel->GetComponent<CanvasGroup>()->alpha(); }

    Engine engine;
    GameObject *panel = nullptr;
    int finished = 0;
};

// At 50 frames per second a fade of 0.2 s takes 10 frames, or 20 when it follows game time at half
// speed.
TEST_F(CanvasFaderTest, FadesAtFiftyFramesPerSecondInRealOrGameTime)
{
    struct Case
    {
        const char *name;
        bool fadeOut;
        double timeScale;
        bool ignoreTimeScale;
        int frames; // until the end; 0: never within a second
    };
    const std::vector<Case> cases = {
        {"in, real time", false, 1.0, true, 10},
        {"out, real time", true, 1.0, true, 10},
        {"in, game paused, real time", false, 0.0, true, 10},
        {"in, game paused, game time", false, 0.0, false, 0},
        {"out, game at half speed", true, 0.5, false, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        finished = 0;
        Time::SetTimeScale(c.timeScale);
        // The paused case leaves its fade unfinished on this same panel, so the next Begin must
        // replace it, or its callback would be counted too.
        CanvasFader *fader =
            CanvasFader::Begin(panel, c.fadeOut, 0.2f, c.ignoreTimeScale, [&] { ++finished; });
        const double start = c.fadeOut ? 1.0 : 0.0;
        EXPECT_EQ(alpha(), start);

        int frame = 0;
        while (finished == 0 && frame < 50) {
            engine.Step(1.0 / 50.0);
            ++frame;
            // The last frame is left out because the exact end value is checked after the loop.
            // Frame 3 of 10 gives 0.3 fading in and 0.7 fading out.
            if (c.frames && frame < c.frames) {
                const double expected = double(frame) / c.frames;
                EXPECT_NEAR(alpha(), c.fadeOut ? 1.0 - expected : expected, 1e-6) << "frame " << frame;
            }
        }
        if (c.frames) {
            EXPECT_EQ(frame, c.frames);
            EXPECT_EQ(alpha(), c.fadeOut ? 0.0 : 1.0);
            EXPECT_EQ(fader->fadeState(), CanvasFader::FadeState::None);
            EXPECT_FALSE(fader->enabled());
        } else {
            EXPECT_EQ(alpha(), start);
            EXPECT_NE(fader->fadeState(), CanvasFader::FadeState::None);
        }
        for (int i = 0; i < 5; ++i)
            engine.Step(1.0 / 50.0);
        EXPECT_EQ(finished, c.frames ? 1 : 0);
    }
}

TEST_F(CanvasFaderTest, ARestartDropsTheFirstCallback)
{
    int first = 0;
    CanvasFader::Begin(panel, true, 0.2f, true, [&] { ++first; });
    for (int i = 0; i < 5; ++i)
        engine.Step(1.0 / 50.0);
    CanvasFader *fader = CanvasFader::Begin(panel, false, 0.2f, true, [&] { ++finished; });
    EXPECT_EQ(panel->GetComponents<CanvasFader>().size(), 1u);
    EXPECT_EQ(alpha(), 0.0);
    // The first fade had 5 frames left and the new one needs 10, so 15 frames would also reveal a
    // late first callback.
    for (int i = 0; i < 15; ++i)
        engine.Step(1.0 / 50.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(alpha(), 1.0);
    EXPECT_EQ(fader->fadeState(), CanvasFader::FadeState::None);
}

// The fader must be done with the first fade before it calls back. A reset afterwards would wipe
// out the fade that Play has just started.
TEST_F(CanvasFaderTest, ACallbackMayStartTheNextFade)
{
    CanvasFader::Begin(panel, true, 0.1f, true, [&] {
        ++finished;
        panel->GetComponent<CanvasFader>()->Play(false, 0.1f, true, [&] { ++finished; });
    });
    for (int i = 0; i < 5; ++i)
        engine.Step(1.0 / 50.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(alpha(), 0.0);
    for (int i = 0; i < 5; ++i)
        engine.Step(1.0 / 50.0);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(alpha(), 1.0);
}

} // namespace
