/*
 * Checks that a box grows with the text of its first child. The size rule is tested on its own
 * with plain numbers, then through a scene in which the component reads the text's preferred size
 * at each step.
 */
#include "editor/AdjustObjectByTextSize.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

// The box is the text plus 40 in width and 20 in height, but never narrower than 100. A width of
// 60 lands exactly on the minimum and 61 is the first to exceed it. The height has no minimum:
// empty text gives 20.
TEST(AdjustObjectByTextSize, PadsTheTextAndKeepsAMinimumWidth)
{
    struct Case
    {
        QSizeF text;
        QSizeF box;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {{30, 40}, {100, 60}},    // a three-letter name
        {{60, 40}, {100, 60}},    // exactly the minimum
        {{61, 40}, {101, 60}},
        {{200, 40}, {240, 60}},
        {{0, 0}, {100, 20}},      // an empty text
        {{500, 130}, {540, 150}}, // three lines
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(AdjustObjectByTextSize::BoxSize(c.text), c.box) << c.text.width();
}

TEST(AdjustObjectByTextSize, FollowsTheTextOfTheFirstChildEveryFrame)
{
    Engine engine;
    GameObject *box = GameObject::Create("NameBox");
    box->SetRect({10, 10});
    box->AddComponent<AdjustObjectByTextSize>();
    GameObject *label = GameObject::Create("Name", box);
    label->SetRect({10, 10});
    auto *text = label->AddComponent<Text>("Ann", 24);
    text->SetWrap(false);
    engine.Step();
    // Below 60 the minimum width decides, which is the branch meant here. The longer name below
    // takes the padded one.
    ASSERT_LT(text->preferredWidth(), 60);
    EXPECT_EQ(box->size(), QSizeF(100, text->preferredHeight() + 20));

    text->SetText("Alexandra Konstantinopoulou");
    engine.Step();
    EXPECT_GT(text->preferredWidth(), 200);
    EXPECT_EQ(box->size(),
              AdjustObjectByTextSize::BoxSize({text->preferredWidth(), text->preferredHeight()}));
    // The text has the room it asked for, so nothing of it is cut.
    EXPECT_EQ(label->size().width(), text->preferredWidth());
}

} // namespace
