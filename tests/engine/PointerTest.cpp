/*
 * Checks which component reacts to presses, clicks, drags and the wheel on a canvas. Each test
 * puts reports into the engine's input and steps one frame, and recorder components log what they
 * receive under their object's name. A hit on an object goes up to the nearest ancestor that
 * handles the event, so a press can belong to a button while the drag belongs to the list around
 * it. Canvas groups and destruction change who reacts.
 */
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PointerHandler.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

using Log = std::vector<std::string>;

class Recorder : public Component, public PointerHandler
{
public:
    // One flag answers for both dragging and scrolling. The list sets it and the button does not,
    // so drags and wheel turns begun on the button must pass on to the list.
    Recorder(Log &log, bool drags = false) : m_log(log), m_drags(drags) {}
    void OnPointerDown(const PointerEventData &) override { note("down"); }
    void OnPointerUp(const PointerEventData &) override { note("up"); }
    void OnPointerClick(const PointerEventData &) override { note("click"); }
    void OnBeginDrag(const PointerEventData &) override { note("begin"); }
    void OnDrag(const PointerEventData &e) override { note("drag " + std::to_string(int(e.delta.x()))); }
    void OnEndDrag(const PointerEventData &) override { note("end"); }
    void OnScroll(const PointerEventData &e) override
    {
        note("scroll " + std::to_string(int(e.scrollDelta.y())));
    }
    bool WantsDrag() const override { return m_drags; }
    bool WantsScroll() const override { return m_drags; }

private:
    void note(const std::string &what) { m_log.push_back(gameObject()->name().toStdString() + " " + what); }
    Log &m_log;
    bool m_drags;
};

// Can be hit but handles nothing. The label carries it and lies on top of the button, so a press
// at the centre has to be handed up to the button.
class Blocker : public Component
{
public:
    bool IsRaycastTarget() const override { return true; }
};

// On a 1080x1920 canvas (one unit per pixel, origin at the centre): a scroll list that drags, holding
// a button with a label child; screen pixels y-up, so the button covers x 440..640, y 910..1010.
class PointerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameObject *ui = GameObject::Create("UI");
        ui->AddComponent<Canvas>();
        list = GameObject::Create("List", ui);
        list->SetRect({1080, 1000});
        list->AddComponent<Recorder>(log, true);
        button = GameObject::Create("Button", list);
        button->SetRect({200, 100});
        button->SetLocalPosition({0, 0});
        button->AddComponent<Recorder>(log);
        label = GameObject::Create("Label", button);
        label->SetRect({100, 50});
        label->AddComponent<Blocker>();
    }
    void frame(std::function<void(InputState &)> reports = {})
    {
        if (reports)
            reports(engine.input());
        // The reports must be in before the step, which is when they are turned into events.
        engine.Step();
    }
    Log log;
    Engine engine;
    GameObject *list, *button, *label;
};

TEST_F(PointerTest, TapOnAChildClicksTheNearestHandler)
{
    frame([](InputState &in) { in.MouseDown(0, {540, 960}); });
    // The release is about 5 pixels from the press: too little for a drag and still on the button,
    // so it counts as a click.
    frame([](InputState &in) { in.MouseUp(0, {545, 962}); });
    EXPECT_EQ(log, (Log{"Button down", "Button up", "Button click"}));
}

TEST_F(PointerTest, MovingPastTheThresholdDragsTheListAndCancelsTheClick)
{
    frame([](InputState &in) { in.MouseDown(0, {540, 960}); });
    frame([](InputState &in) { in.MouseMove({548, 960}); }); // within the threshold
    // Now 20 pixels from the press, so the drag begins. Its first delta is 560 - 548 = 12, the
    // move since the last frame and not the whole way from the press.
    frame([](InputState &in) { in.MouseMove({560, 960}); });
    frame([](InputState &in) { in.MouseMove({580, 960}); });
    frame([](InputState &in) { in.MouseUp(0, {580, 960}); });
    EXPECT_EQ(log,
              (Log{"Button down", "List begin", "List drag 12", "List drag 20", "Button up", "List end"}));
}

TEST_F(PointerTest, ReleaseElsewhereGivesNoClick)
{
    frame([](InputState &in) { in.MouseDown(0, {540, 960}); });
    // Move and release arrive in one frame, and still the list gets the full begin, drag and end.
    // The drag is logged as 5 because the recorder writes only the x part, 545 - 540.
    frame([](InputState &in) {
        in.MouseMove({545, 1200}); // leaves the button, past the threshold
        in.MouseUp(0, {545, 1200});
    });
    EXPECT_EQ(log, (Log{"Button down", "List begin", "List drag 5", "Button up", "List end"}));
}

TEST_F(PointerTest, GroupsGateWhatReacts)
{
    struct Case
    {
        const char *what;
        bool interactable;
        bool blocks;
        Log expected;
    };
    // With interactable off the button still stops the press, so the list behind gets nothing.
    // With blocking off the button and its label are passed over, and the list takes the press as
    // its own.
    const Case cases[] = {
        {"not interactable: caught, nothing reacts", false, true, {}},
        {"not blocking: falls through to the list", true, false, {"List down", "List up", "List click"}},
    };
    auto *group = button->AddComponent<CanvasGroup>();
    for (const Case &c : cases) {
        // The log is shared by the cases, so the entries of the last one must go first.
        log.clear();
        group->SetInteractable(c.interactable);
        group->SetBlocksRaycasts(c.blocks);
        frame([](InputState &in) { in.MouseDown(0, {540, 960}); });
        frame([](InputState &in) { in.MouseUp(0, {540, 960}); });
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(PointerTest, WheelScrollsTheHandlerUnderThePointer)
{
    frame([](InputState &in) {
        // The wheel report has no position of its own, so the pointer is placed over the button
        // first.
        in.MouseMove({540, 960});
        in.Scroll({0, -1});
    });
    EXPECT_EQ(log, (Log{"List scroll -1"}));
}

TEST_F(PointerTest, DestroyingThePressedObjectEndsThePressQuietly)
{
    frame([](InputState &in) { in.MouseDown(0, {540, 960}); });
    // The release later falls on the list, which now lies under the pointer. It must stay silent,
    // since it did not get the press.
    button->Destroy();
    frame();
    frame([](InputState &in) { in.MouseUp(0, {540, 960}); });
    EXPECT_EQ(log, (Log{"Button down"})); // no up or click for an object that is gone, none for the list
}

} // namespace
