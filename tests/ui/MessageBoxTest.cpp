/*
 * Drives message boxes through MessageHelper and checks what lands in the MsgBox on the layer,
 * with no rendering and no touch input. The fixture builds a layer and a box whose prototypes
 * create recording components instead of real widgets. A test opens a message, reads the box back
 * as lists of strings, and calls a button's stored callback in place of a tap. Actions write to a
 * shared log, so both the fact and the order of their calls can be compared. Frames advance only
 * when a test steps the engine, which lets tests act before a new box has had its first frame.
 */
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/MessageHelper.h"
#include "ui/MsgBox.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

using namespace relmap;

namespace {

using Log = std::vector<std::string>;

// Stand-ins for the layout's templates: they keep what they were given so the test can read it back.
class Line : public Component
{
public:
    Line(QString t, Color c) : text(std::move(t)), color(c) {}
    QString text;
    Color color;
};

class Picture : public Component
{
public:
    explicit Picture(TexturePtr t) : texture(std::move(t)) {}
    TexturePtr texture;
};

// Keeps the callback the box hands to its button prototype, so a test can call press() directly,
// even on a button whose message is already gone.
class FakeButton : public Component
{
public:
    FakeButton(MsgBoxButton t, QString c, std::function<void()> onPress)
        : type(t), caption(std::move(c)), press(std::move(onPress))
    {
    }
    MsgBoxButton type;
    QString caption;
    std::function<void()> press;
};

class MessageBoxTest : public ::testing::Test
{
protected:
    // The closing Step gives the new box its first frame here, because that frame clears leftovers
    // and would otherwise happen in the middle of a test.
    void SetUp() override
    {
        GameObject *layer = GameObject::Create("MsgCanvas");
        layer->SetTag("MsgCanvas");
        layer->AddComponent<Canvas>(100);
        box = addBox(layer);
        engine.Step();
    }

    // Returns without stepping the engine, so the caller decides what happens to the box before
    // its first frame. The new box is not stored in the fixture; a test that replaces the box must
    // assign the result itself.
    static MsgBox *addBox(GameObject *layer)
    {
        GameObject *root = GameObject::Create("MsgBox", layer);
        auto *b = root->AddComponent<MsgBox>();
        b->Guard = GameObject::Create("Guard", root);
        b->Box = GameObject::Create("Box", root);
        b->ContentGroup = GameObject::Create("Content", b->Box);
        b->ButtonGroup = GameObject::Create("Buttons", b->Box);
        b->MessagePrototype = [](GameObject *parent, const QString &text, Color color) {
            GameObject *o = GameObject::Create("Line", parent);
            o->AddComponent<Line>(text, color);
            return o;
        };
        b->ImagePrototype = [](GameObject *parent, const TexturePtr &texture) {
            GameObject *o = GameObject::Create("Picture", parent);
            o->AddComponent<Picture>(texture);
            return o;
        };
        // The index is captured by value because the prototype runs long after the loop has ended.
        // It becomes the button's type, so the prototype at index 0 makes buttons that buttons()
        // reports as "Positive".
        for (int i = 0; i < kMsgBoxButtonKinds; ++i)
            b->ButtonPrototypes[i] = [i](GameObject *parent, const QString &caption,
                                         std::function<void()> press) {
                GameObject *o = GameObject::Create("Button", parent);
                o->AddComponent<FakeButton>(MsgBoxButton(i), caption, std::move(press));
                return o;
            };
        return b;
    }

    // "text" for a line, "picture WxH" for a picture.
    Log content() const
    {
        Log out;
        for (GameObject *o : box->ContentList) {
            EXPECT_EQ(o->parent(), box->ContentGroup);
            EXPECT_TRUE(o->activeSelf());
            // An object with neither component adds no entry, so the list comes out short and the
            // caller's comparison fails.
            if (auto *l = o->GetComponent<Line>())
                out.push_back(l->text.toStdString());
            else if (auto *p = o->GetComponent<Picture>())
                out.push_back("picture " + std::to_string(p->texture->width()) + "x" +
                              std::to_string(p->texture->height()));
        }
        return out;
    }

    // "<kind> <caption>" left to right.
    Log buttons() const
    {
        // Indexed by the numeric value of MsgBoxButton, so the order here must follow the enum,
        // and a new kind needs a name here too.
        static const char *kinds[] = {"Positive", "Negative", "Warning", "Info", "Purchase"};
        Log out;
        for (GameObject *o : box->ButtonList) {
            EXPECT_EQ(o->parent(), box->ButtonGroup);
            auto *b = o->GetComponent<FakeButton>();
            out.push_back(std::string(kinds[int(b->type)]) + " " + b->caption.toStdString());
        }
        return out;
    }

    // Uses at(), so asking for a button while the list is empty throws std::out_of_range instead
    // of reading past the end.
    FakeButton *button(int index) const { return box->ButtonList.at(index)->GetComponent<FakeButton>(); }

    Engine engine;
    // Not owned by the fixture. Tests that destroy the box must point this at the replacement
    // before using content(), buttons() or button().
    MsgBox *box = nullptr;
    Log log;
};

TEST_F(MessageBoxTest, EveryFormFillsTheBoxInOrder)
{
    // Width and height differ so that a swap of the two would show up in "picture 64x32". The
    // pixels are never read.
    const TexturePtr photo = Texture2D::FromImage(QImage(64, 32, QImage::Format_ARGB32));
    const auto none = [] {};
    struct Case
    {
        const char *name;
        std::function<void()> open;
        Log content;
        Log buttons;
    };
    const std::vector<Case> cases = {
        {"Info", [&] { MessageHelper::Info("Saved", "OK", none); }, {"Saved"}, {"Info OK"}},
        {"Info with picture",
         [&] { MessageHelper::Info("Saved", photo, "OK", none); },
         {"Saved", "picture 64x32"},
         {"Info OK"}},
        {"one button",
         [&] { MessageHelper::Show("Name required", "OK", none); },
         {"Name required"},
         {"Info OK"}},
        {"one button with picture",
         [&] { MessageHelper::Show("Look", photo, "OK", none); },
         {"Look", "picture 64x32"},
         {"Info OK"}},
        {"two buttons",
         [&] { MessageHelper::Show("Delete?", "YES", "NO", none, none); },
         {"Delete?"},
         {"Positive YES", "Negative NO"}},
        {"two buttons with picture",
         [&] { MessageHelper::Show("Back up?", photo, "YES", "NO", none, none); },
         {"Back up?", "picture 64x32"},
         {"Positive YES", "Negative NO"}},
        {"three buttons",
         [&] { MessageHelper::Show("Restore?", "New", "Replace", "Cancel", none, none, none); },
         {"Restore?"},
         {"Positive New", "Negative Replace", "Info Cancel"}},
        {"three buttons with picture",
         [&] { MessageHelper::Show("Restore?", photo, "New", "Replace", "Cancel", none, none, none); },
         {"Restore?", "picture 64x32"},
         {"Positive New", "Negative Replace", "Info Cancel"}},
        // What destroys gets the warning look; the safe answer is the primary one.
        {"destructive question",
         [&] { MessageHelper::AskDestructive("Delete “Ann”?", "Delete", "Cancel", none, none); },
         {"Delete “Ann”?"},
         {"Warning Delete", "Positive Cancel"}},
        {"choice with a destructive answer",
         [&] { MessageHelper::ChooseWithDestructive("Restore?", "New", "Replace", "Cancel", none, none, none); },
         {"Restore?"},
         {"Positive New", "Warning Replace", "Negative Cancel"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With the layer off first, the check after open() proves that this very call switched it
        // on. No button is pressed between cases, so the expected lists also require the previous
        // message to be replaced: the second case wants one "Saved", not two.
        MessageHelper::SetMsgCanvasOn(false);
        c.open();
        EXPECT_TRUE(MessageHelper::IsMsgCanvasOn());
        EXPECT_TRUE(box->IsVisible);
        EXPECT_TRUE(box->Box->activeInHierarchy());
        EXPECT_EQ(content(), c.content);
        EXPECT_EQ(buttons(), c.buttons);
        EXPECT_EQ(box->ContentList.front()->GetComponent<Line>()->color, MessageHelper::_darkColor);
    }
}

TEST_F(MessageBoxTest, PressEmptiesTheBoxThenRunsTheActionThenSwitchesTheLayerOff)
{
    MessageHelper::Show(
        "Delete?", "YES", "NO",
        [&] {
            log.push_back("yes: visible=" + std::to_string(box->IsVisible) +
                          " content=" + std::to_string(box->ContentList.size()) +
                          " buttons=" + std::to_string(box->ButtonList.size()) +
                          " layer=" + std::to_string(MessageHelper::IsMsgCanvasOn()));
        },
        [&] { log.push_back("no"); });
    // Copied before the press, since the box's own lists are already empty when the action runs.
    std::vector<GameObject *> shown = box->ContentList;
    shown.insert(shown.end(), box->ButtonList.begin(), box->ButtonList.end());
    FakeButton *yes = button(0);

    yes->press();
    // The flags print as 0 or 1. The action sees a hidden, empty box on a layer that is still on;
    // the layer goes off only after the action returns.
    EXPECT_EQ(log, (Log{"yes: visible=0 content=0 buttons=0 layer=1"}));
    EXPECT_FALSE(MessageHelper::IsMsgCanvasOn());
    EXPECT_FALSE(box->Box->activeSelf());
    EXPECT_FALSE(box->Guard->activeSelf());
    for (GameObject *o : shown)
        EXPECT_TRUE(o->isDestroyed());

    // The same press again (a double tap within the frame) finds the message gone.
    yes->press();
    EXPECT_EQ(log.size(), 1u);
    // Stepped only after the last use of yes and shown, which hold raw pointers to objects already
    // marked destroyed.
    engine.Step();
}

TEST_F(MessageBoxTest, ASecondMessageReplacesTheFirstAndItsActionsAreDead)
{
    MessageHelper::Show(
        "First", "YES", "NO", [&] { log.push_back("first yes"); }, [&] { log.push_back("first no"); });
    // Fetched before the second Show, because afterwards button(0) is the second message's "OK".
    FakeButton *firstYes = button(0);
    MessageHelper::Show("Second", "OK", [&] { log.push_back("second ok"); });

    EXPECT_EQ(content(), (Log{"Second"}));
    EXPECT_EQ(buttons(), (Log{"Info OK"}));
    firstYes->press();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(MessageHelper::IsMsgCanvasOn());

    button(0)->press();
    EXPECT_EQ(log, (Log{"second ok"}));
    EXPECT_FALSE(MessageHelper::IsMsgCanvasOn());
}

TEST_F(MessageBoxTest, AMessagePutUpByAnActionStaysOnScreen)
{
    MessageHelper::Show(
        "Delete the account?", "YES", "NO",
        [&] { MessageHelper::Show("Really delete it?", "YES", "NO", nullptr, nullptr); }, nullptr);
    // The layer is normally switched off after the action. Here the action has opened another
    // message, so that last step must leave the layer on or the new question would vanish.
    button(0)->press();
    EXPECT_TRUE(MessageHelper::IsMsgCanvasOn());
    EXPECT_TRUE(box->IsVisible);
    EXPECT_EQ(content(), (Log{"Really delete it?"}));

    button(1)->press(); // an empty action just closes
    EXPECT_FALSE(MessageHelper::IsMsgCanvasOn());
    EXPECT_FALSE(box->IsVisible);
}

TEST_F(MessageBoxTest, TwoBoxesOnAScreenAreRefusedWithoutHarm)
{
    addBox(MessageHelper::MsgCanvas());
    // With two boxes on the layer the lookup gives null instead of picking one, so the Show below
    // has to cope with having no box to fill.
    EXPECT_EQ(MsgBox::Find(), nullptr);
    MessageHelper::Show("Hello", "OK", [&] { log.push_back("ok"); });
    EXPECT_TRUE(box->ButtonList.empty());
    engine.Step();
}

TEST_F(MessageBoxTest, TheBoxStartsEmptyAndHidden)
{
    GameObject *layer = MessageHelper::MsgCanvas();
    // The Step finishes the removal before another box is added. Until the assignment below, box
    // must not be used.
    box->gameObject()->Destroy();
    engine.Step();
    box = addBox(layer);
    // Sets the state on the box directly, without MessageHelper::Show. The first frame must wipe
    // it, unlike a message opened through Show, which the next test expects to survive.
    box->IsVisible = true;
    box->Message("left over");
    engine.Step();
    EXPECT_FALSE(box->IsVisible);
    EXPECT_TRUE(box->ContentList.empty());
}

TEST_F(MessageBoxTest, AMessagePutUpBeforeTheBoxStartsSurvivesItsFirstFrame)
{
    GameObject *layer = MessageHelper::MsgCanvas();
    box->gameObject()->Destroy();
    engine.Step();
    box = addBox(layer);
    // Shown before the new box has had a frame, so the clearing done in that first frame must
    // spare this message and keep its button working.
    MessageHelper::Show("Could not load", "OK", [&] { log.push_back("ok"); });
    engine.Step();
    EXPECT_TRUE(box->IsVisible);
    EXPECT_EQ(content(), Log{"Could not load"});
    EXPECT_EQ(buttons(), Log{"Info OK"});
    button(0)->press();
    EXPECT_EQ(log, Log{"ok"});
}

} // namespace
