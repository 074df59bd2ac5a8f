#include "UiTestScene.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/VectorShape.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace relmap;

namespace {

class ControlsTest : public UiTestScene
{
protected:
    // A 400 x 120 button at the screen centre with a label; it counts its clicks.
    Button *makeButton(GameObject *parent = nullptr, QPointF at = {})
    {
        GameObject *o = make("Button", {400, 120}, at, parent);
        o->AddComponent<VectorShape>(ShapeType::Rectangle, Color(0.3f, 0.5f, 0.9f));
        make("Label", {360, 100}, {}, o)->AddComponent<Text>("OK");
        auto *b = o->AddComponent<Button>();
        b->AddListener([this] { ++clicks; });
        return b;
    }
    int clicks = 0;
};

TEST_F(ControlsTest, ButtonClicksOnlyOnPressAndReleaseOverIt)
{
    struct Case
    {
        const char *name;
        const char *script;
        bool interactable;
        bool groupInteractable;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"tap", "tap @UI/Button\n", true, true, 1},
        {"tap on its label", "tap @UI/Button/Label\n", true, true, 1},
        {"slide off before release", "press @UI/Button\nmove 540 300\nrelease 540 300\n", true, true, 0},
        {"press elsewhere, release on it", "press 540 300\nmove @UI/Button\nrelease @UI/Button\n", true, true,
         0},
        {"not interactable", "tap @UI/Button\n", false, true, 0},
        {"group not interactable", "tap @UI/Button\n", true, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Button *b = makeButton();
        b->SetInteractable(c.interactable);
        ui->AddComponent<CanvasGroup>()->SetInteractable(c.groupInteractable);
        clicks = 0;
        run(c.script);
        EXPECT_EQ(clicks, c.clicks);
        b->gameObject()->Destroy();
        ui->GetComponent<CanvasGroup>()->Destroy();
        frames(1);
    }
}

TEST_F(ControlsTest, ButtonLooksPressedWhileHeldAndGreyWhenDisabled)
{
    Button *b = makeButton();
    auto *shape = b->GetComponent<VectorShape>();
    run("press @UI/Button\n");
    EXPECT_NE(shape->stateTint(), Color::white());
    run("release @UI/Button\n");
    EXPECT_EQ(shape->stateTint(), Color::white());
    b->SetInteractable(false);
    EXPECT_LT(shape->effectiveColor().a, shape->color().a);
    EXPECT_EQ(b->dumpText(), QString("OK"));
}

TEST_F(ControlsTest, DraggingAButtonInAScrollViewScrollsAndDoesNotClick)
{
    ScrollView *list = ScrollView::Build(ui, "List", {600, 800}, 3000);
    std::vector<QPointF> seen;
    list->AddScrolledListener([&seen](QPointF offset) { seen.push_back(offset); });
    makeButton(list->content(), {0, -100});
    run("drag @UI/List/Viewport/Content/Button 0 -300 10\n");
    EXPECT_EQ(clicks, 0);
    // The finger moved up by 300 pixels (less the drag threshold) and the content glides on a little.
    EXPECT_GT(list->offset().y(), 250);
    EXPECT_GT(list->velocity().y(), 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), list->offset());
    // The content moved with the offset: its top edge is the viewport's top edge plus the offset.
    const QRectF content = *list->content()->screenRect();
    const QRectF viewport = *list->viewport()->screenRect();
    EXPECT_NEAR(content.top(), viewport.top() - list->offset().y(), 1e-6);

    // The wheel over the list (the finger ended above it) scrolls back up.
    const QPointF before = list->offset();
    engine.input().MouseMove({540, 960});
    engine.input().Scroll({0, 1});
    frames(1);
    EXPECT_LT(list->offset().y(), before.y());
}

TEST_F(ControlsTest, ContentClippedAwayCannotBeTapped)
{
    // A 400-unit viewport around the centre (screen y 760 .. 1160); the button's row lies below it.
    ScrollView *list = ScrollView::Build(ui, "List", {600, 400}, 2000);
    makeButton(list->content(), {0, -700});
    const QString tap = "tap 540 1460\n"; // where the button is, hidden below the viewport
    run(tap);
    EXPECT_EQ(clicks, 0);
    list->SetOffset({0, 500}); // now the button sits in the middle of the viewport
    run("tap @UI/List/Viewport/Content/Button\n");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ScrollViewClipsItsContentToTheViewport)
{
    ScrollView *list = ScrollView::Build(ui, "List", {600, 400}, 2000);
    GameObject *row = make("Row", {600, 2000}, {}, list->content());
    row->SetPivot({0.5, 1});
    row->AddComponent<VectorShape>(ShapeType::Rectangle, Color(1, 0, 0));
    frames(1);
    const QImage shot = engine.RenderToImage();
    EXPECT_EQ(shot.pixelColor(540, 960), QColor(255, 0, 0));  // inside the viewport
    EXPECT_EQ(shot.pixelColor(540, 1300), QColor(Qt::black)); // content below the viewport is clipped
    list->gameObject()->Destroy();
    frames(1); // content, viewport and clip go together
}

TEST_F(ControlsTest, ScrollViewOutlivesItsContentAndViewport)
{
    // Each part may be freed on its own first; the view keeps working with what is left.
    ScrollView *a = ScrollView::Build(ui, "A", {600, 400}, 2000);
    a->content()->Destroy();
    frames(1);
    run("drag @UI/A 0 -200\n");
    EXPECT_EQ(a->content(), nullptr);

    ScrollView *b = ScrollView::Build(ui, "B", {600, 400}, 2000);
    b->viewport()->Destroy();
    frames(1);
    run("drag @UI/B 0 -200\n");
    EXPECT_EQ(b->viewport(), b->gameObject());

    ScrollView *c = ScrollView::Build(ui, "C", {600, 400}, 2000);
    GameObject *content = c->content();
    c->Destroy(); // the component alone: the content stays, drawn below its own parent again
    frames(1);
    EXPECT_FALSE(content->isDestroyed());
    EXPECT_EQ(content->nodeItem()->parentItem(), content->parent()->nodeItem());
}

TEST_F(ControlsTest, ToggleFlipsOnTapAndReportsChanges)
{
    GameObject *o = make("Toggle", {140, 80});
    auto *toggle = o->AddComponent<Toggle>();
    std::vector<bool> changes;
    toggle->AddListener([&changes](bool on) { changes.push_back(on); });
    run("tap @UI/Toggle\ntap @UI/Toggle/Background/Knob\n");
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(toggle->dumpValue(), QJsonValue(true));
    toggle->SetInteractable(false);
    run("tap @UI/Toggle\n");
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(ControlsTest, SliderFollowsPressAndDrag)
{
    // 1000 wide and 100 high: the handle's centre runs from x = -450 to 450 (screen 90 .. 990).
    GameObject *o = make("Slider", {1000, 100});
    auto *slider = o->AddComponent<Slider>(2, 20, 10);
    slider->SetRange(2, 20, true);
    std::vector<double> values;
    slider->AddListener([&values](double v) { values.push_back(v); });
    run("tap 290 960\n"); // 200 of 900 along: 2 + 18 * 2/9
    EXPECT_EQ(slider->value(), 6);
    run("drag 290 960 900 0\n"); // past the end
    EXPECT_EQ(slider->value(), 20);
    EXPECT_EQ(values.front(), 6);
    EXPECT_EQ(values.back(), 20);
    EXPECT_TRUE(std::adjacent_find(values.begin(), values.end()) == values.end()); // changes only
    EXPECT_EQ(slider->dumpValue(), QJsonValue(20.0));
    slider->SetInteractable(false);
    run("tap 90 960\n");
    EXPECT_EQ(slider->value(), 20);
}

TEST_F(ControlsTest, DropdownOpensAListAndPicksByTap)
{
    GameObject *o = make("Dropdown", {600, 110}, {0, 300});
    auto *dropdown = o->AddComponent<Dropdown>(QStringList{"Rectangle", "Square", "Circle", "三角形"});
    std::vector<int> picks;
    dropdown->AddListener([&picks](int v) { picks.push_back(v); });

    run("tap @UI/Dropdown\n");
    ASSERT_TRUE(dropdown->isExpanded());
    run("tap @DropdownList/Panel/List/Viewport/Content/Item3\n");
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 3);
    EXPECT_EQ(dropdown->dumpText(), QString("三角形"));
    EXPECT_EQ(picks, std::vector<int>{3});
    EXPECT_EQ(engine.FindByPath("DropdownList"), nullptr);

    // A tap beside the list closes it without a change; so does picking the current entry.
    run("tap @UI/Dropdown\ntap 20 20\n");
    EXPECT_FALSE(dropdown->isExpanded());
    run("tap @UI/Dropdown\ntap @DropdownList/Panel/List/Viewport/Content/Item3\n");
    EXPECT_EQ(picks, std::vector<int>{3});

    // The list is an ordinary part of the dump while open.
    run("tap @UI/Dropdown\ndump scene.json\n");
    QFile file(dir.filePath("scene.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray dump = QJsonDocument::fromJson(file.readAll()).array();
    bool listed = false;
    for (const auto &entry : dump)
        listed = listed || entry.toObject()["path"] == "DropdownList/Panel/List/Viewport/Content/Item1";
    EXPECT_TRUE(listed);

    // Options replaced while open close the list and keep the value in range.
    dropdown->SetOptions({"A", "B"});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    frames(1);
    EXPECT_EQ(engine.FindByPath("DropdownList"), nullptr);
}

TEST_F(ControlsTest, DropdownDestroyedWhileOpenTakesItsListAlong)
{
    GameObject *o = make("Dropdown", {600, 110});
    auto *dropdown = o->AddComponent<Dropdown>(QStringList{"a", "b"});
    dropdown->Show();
    ASSERT_NE(engine.FindByPath("DropdownList"), nullptr);
    o->Destroy();
    frames(1);
    EXPECT_EQ(engine.FindByPath("DropdownList"), nullptr);
}

} // namespace
