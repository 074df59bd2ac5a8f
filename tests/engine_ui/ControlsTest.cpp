#include "UiTestScene.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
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

TEST(DropdownMatchTest, TypedTextIsFoundWhateverItsCaseWidthOrKana)
{
    struct Case
    {
        const char *option, *typed;
        bool found;
    };
    const Case cases[] = {
        {"Yamada Hanako", "hana", true},    {"Yamada Hanako", "HANAKO", true},
        {"Yamada Hanako", "hanako yamada", false},
        {"ＡＢＣ商事", "abc", true},        // full-width letters
        {"ﾔﾏﾀﾞ", "ヤマダ", true},           // half-width katakana
        {"ヤマダ", "やまだ", true},         // katakana against hiragana
        {"山田 花子", "花子", true},        {"山田 花子", "田中", false},
        {"(No Name)", "no name", true},     {"anything", "", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Dropdown::Matches(QString::fromUtf8(c.option), QString::fromUtf8(c.typed)), c.found)
            << c.option << " / " << c.typed;
}

// Typing into the open list's filter narrows it in place; the rows keep their options' names and
// indices, so a narrowed choice (one of two alike entries among them) sets the right value.
TEST_F(ControlsTest, FilterableDropdownNarrowsAsTypedAndClearsBack)
{
    GameObject *o = make("Dropdown", {600, 110}, {0, 300});
    auto *dropdown = o->AddComponent<Dropdown>(QStringList{"(none)", "山田 花子", "(No Name)", "Tanaka Ichiro",
                                                            "山本 太郎", "(No Name)", "Yamada Taro"});
    dropdown->SetFilterable(true, "Type to narrow", "No one");
    std::vector<int> picks;
    dropdown->AddListener([&picks](int v) { picks.push_back(v); });
    const QString content = "@DropdownList/Panel/List/Viewport/Content/";

    run("tap @UI/Dropdown\n");
    ASSERT_TRUE(dropdown->filterInput());
    EXPECT_TRUE(dropdown->filterInput()->isFocused());
    EXPECT_EQ(dropdown->shownOptions().size(), 7u);
    run("type 山\n");
    EXPECT_EQ(dropdown->shownOptions(), (std::vector<int>{1, 4}));
    EXPECT_FALSE(engine.FindByPath("DropdownList/Panel/List/Viewport/Content/Item2"));
    run("tap " + content + "Item4\n");
    EXPECT_EQ(dropdown->value(), 4);
    EXPECT_FALSE(dropdown->isExpanded());

    run("tap @UI/Dropdown\ntype no name\n");
    EXPECT_EQ(dropdown->shownOptions(), (std::vector<int>{2, 5}));
    run("tap " + content + "Item5\n");
    EXPECT_EQ(dropdown->value(), 5);
    EXPECT_EQ(picks, (std::vector<int>{4, 5}));

    run("tap @UI/Dropdown\n");
    const qreal fullHeight = engine.FindByPath("DropdownList/Panel")->screenRect()->height();
    const qreal top = engine.FindByPath("DropdownList/Panel")->screenRect()->top();
    run("type zzz\n");
    EXPECT_TRUE(dropdown->shownOptions().empty());
    EXPECT_TRUE(engine.FindByPath("DropdownList/Panel/List/NoMatch")->activeInHierarchy());
    // The card shrinks to what matches (a row for "no one"), hanging from where it was.
    const QRectF narrowed = *engine.FindByPath("DropdownList/Panel")->screenRect();
    EXPECT_LT(narrowed.height(), fullHeight / 2);
    EXPECT_DOUBLE_EQ(narrowed.top(), top);
    run("key Backspace\nkey Backspace\nkey Backspace\n");
    EXPECT_EQ(dropdown->shownOptions().size(), 7u);
    EXPECT_DOUBLE_EQ(engine.FindByPath("DropdownList/Panel")->screenRect()->height(), fullHeight);
    EXPECT_FALSE(engine.FindByPath("DropdownList/Panel/List/NoMatch")->activeInHierarchy());
    run("tap 20 20\n");
    EXPECT_EQ(dropdown->value(), 5) << "closing narrowed changes nothing";

    // Not asked for, the list is as it always was.
    dropdown->SetFilterable(false);
    run("tap @UI/Dropdown\n");
    EXPECT_FALSE(dropdown->filterInput());
    EXPECT_FALSE(engine.FindByPath("DropdownList/Panel/Filter"));
}

// 2,000 options: only the rows in view (and a few round them) exist, following the scroll, and a
// narrowed list starts at its first match.
TEST_F(ControlsTest, LongDropdownMakesTheRowsInViewOnly)
{
    QStringList options;
    for (int i = 0; i < 2000; ++i)
        options << QStringLiteral("Person %1").arg(i);
    GameObject *o = make("Dropdown", {600, 110}, {0, 300});
    auto *dropdown = o->AddComponent<Dropdown>(options);
    dropdown->SetFilterable(true);
    dropdown->SetValueWithoutNotify(1000);
    dropdown->Show();
    frames(1);
    GameObject *content = engine.FindByPath("DropdownList/Panel/List/Viewport/Content");
    ASSERT_TRUE(content);
    EXPECT_LT(content->childCount(), 30);
    EXPECT_TRUE(content->Find("Item1000")) << "the chosen one is in view";
    auto *scroll = engine.FindByPath("DropdownList/Panel/List")->GetComponent<ScrollView>();
    scroll->SetOffset(scroll->maxOffset());
    frames(1);
    EXPECT_TRUE(content->Find("Item1999"));
    EXPECT_FALSE(content->Find("Item1000"));
    EXPECT_LT(content->childCount(), 30);

    dropdown->filterInput()->SetText("99");
    frames(1);
    EXPECT_EQ(dropdown->shownOptions().size(), 38u); // 99, 199, ..., 1999, 990 .. 998 and 1990 .. 1998
    EXPECT_TRUE(content->Find("Item99"));
    EXPECT_EQ(scroll->offset().y(), 0);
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
