/*
 * Drives a small scene with text scripts and checks what the components, the widgets and the
 * written files show afterwards. The fixture builds the scene before each test, and its run()
 * hands a script to a fresh AutomationRunner on the shared engine and view, so clicks and frames
 * carry over between runs within a test. The components record what reaches them, and the tests
 * compare those records, the JSON dump, the screenshot or the runner's error text with fixed
 * values.
 */
#include "engine/AutomationRunner.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/NodeItem.h"
#include "engine/PointerHandler.h"
#include "engine/YUpFlip.h"

#include <QFile>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace relmap;

namespace {

class Label : public Component
{
public:
    QString text;
    std::optional<QString> dumpText() const override { return text; }
};

// A button-like control: counts clicks, shows them on a label, draws a rect.
class CountingButton : public Component, public PointerHandler
{
public:
    explicit CountingButton(Label *label) : m_label(label)
    {
        // The item is sized once, from the rect at construction, so SetRect has to come before
        // AddComponent, as it does in SetUp. Its parent, the node item, owns it.
        auto *item = new QGraphicsRectItem(gameObject()->rect(), gameObject()->nodeItem());
        item->setBrush(Qt::darkCyan);
        item->setPen(Qt::NoPen);
    }
    void OnPointerClick(const PointerEventData &) override
    {
        m_label->text = QStringLiteral("Clicked %1").arg(++clicks);
    }
    std::optional<QJsonValue> dumpValue() const override { return clicks; }
    int clicks = 0;

private:
    Label *m_label;
};

// Watches the fingers, as a pinch controller would.
class TouchWatch : public Component
{
public:
    void Update() override
    {
        // The fingers are up again when a script returns, so the peak and the held flag are
        // latched here and the pinch deltas summed frame by frame.
        maxTouches = std::max(maxTouches, Input::touchCount());
        spread += Input::pinchDelta();
        secondHeld = secondHeld || Input::GetMouseButton(1);
    }
    int maxTouches = 0;
    double spread = 0;
    bool secondHeld = false;
};

// On a 1080x1920 screen: a canvas with a button (300x120 at 100 units above the centre), its label,
// a hidden panel, a text field in a proxy, and a world object without a rect.
class AutomationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        GameObject *ui = GameObject::Create("UI");
        ui->AddComponent<Canvas>();
        GameObject *panel = GameObject::Create("Panel", ui);
        GameObject *labelObject = GameObject::Create("Label", panel);
        labelObject->SetRect({300, 60});
        labelObject->SetLocalPosition({0, -200});
        label = labelObject->AddComponent<Label>();
        GameObject *buttonObject = GameObject::Create("Button", panel);
        buttonObject->SetTag("Button");
        buttonObject->SetRect({300, 120});
        buttonObject->SetLocalPosition({0, 100});
        button = buttonObject->AddComponent<CountingButton>(label);
        GameObject::Create("Hidden", panel)->SetActive(false);
        // Find still sees the inactive object. With a rect set, a tap on it can fail for being
        // inactive and not for lacking a rect.
        panel->Find("Hidden")->SetRect({10, 10});

        GameObject *field = GameObject::Create("Field", panel);
        field->SetRect({400, 80});
        field->SetLocalPosition({0, -500});
        edit = new QLineEdit;
        auto *proxy = new QGraphicsProxyWidget(field->nodeItem());
        proxy->setWidget(edit);
        proxy->resize(400, 80);
        // Units go up in the scene and down in a widget. Flipped and placed at (-200, 40), the
        // 400x80 widget covers x -200 to 200 and y 40 to -40, centred on its node.
        proxy->setTransform(YUpFlip());
        proxy->setPos(-200, 40);

        watch = GameObject::Create("World")->AddComponent<TouchWatch>();
    }

    bool run(const QString &script)
    {
        AutomationRunner runner(engine, &view);
        const bool ok = runner.Run(script, QDir(dir.path()));
        error = runner.error();
        return ok;
    }

    QTemporaryDir dir;
    Engine engine;
    // Holds a reference to the engine, so it is declared after it and destroyed before it.
    EngineView view{engine};
    Label *label;
    CountingButton *button;
    QLineEdit *edit;
    TouchWatch *watch;
    QString error;
};

TEST_F(AutomationTest, TapsAButtonAndDumpsTheScene)
{
    // Three taps hit the button: by path, by zero-based tag index, and at its centre, which is 960
    // - 100 = 860 pixels from the top. The tap at 10 10 misses, so the count stays at 3. Nothing
    // here creates out/, so the runner has to.
    ASSERT_TRUE(run("# a tap by path, one by tag, one at pixels\n"
                    "tap @UI/Panel/Button\n"
                    "\n"
                    "tap #Button:0\n"
                    "tap 540 860\n"
                    "tap 10 10\n"
                    "expect @UI/Panel/Label Clicked 3\n"
                    "expect-gone @UI/Panel/Hidden\n"
                    "dump out/scene.json\n"
                    "screenshot out/screen.png\n"))
        << error.toStdString();
    EXPECT_EQ(button->clicks, 3);

    QFile file(dir.filePath("out/scene.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray dump = QJsonDocument::fromJson(file.readAll()).array();
    QStringList paths;
    for (const auto &v : dump)
        paths << v.toObject()["path"].toString();
    // Depth first, siblings in creation order; the fixed indices below rest on this. Hidden is
    // listed although expect-gone counts it as gone.
    EXPECT_EQ(paths, QStringList({"UI", "UI/Panel", "UI/Panel/Label", "UI/Panel/Button", "UI/Panel/Hidden",
                                  "UI/Panel/Field", "World"}));
    const QJsonObject buttonEntry = dump[3].toObject();
    EXPECT_EQ(buttonEntry["tag"].toString(), "Button");
    EXPECT_EQ(buttonEntry["value"].toInt(), 3);
    // In pixels from the top left: x = 540 - 300/2 = 390, y = 860 - 120/2 = 800.
    EXPECT_EQ(buttonEntry["rect"].toArray(), QJsonArray({390, 800, 300, 120}));
    EXPECT_EQ(dump[2]["text"].toString(), "Clicked 3");
    EXPECT_FALSE(dump[4].toObject()["active"].toBool());
    EXPECT_TRUE(dump[6].toObject()["rect"].isNull());
    EXPECT_FALSE(dump[6].toObject().contains("text"));
    EXPECT_EQ(dump[0].toObject()["rect"].toArray(), QJsonArray({0, 0, 1080, 1920}));

    QImage shot(dir.filePath("out/screen.png"));
    ASSERT_EQ(shot.size(), QSize(1080, 1920));
    EXPECT_EQ(shot.pixelColor(540, 860), QColor(Qt::darkCyan));
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::black));
}

TEST_F(AutomationTest, TypesIntoAWidgetInTheScene)
{
    // The tap comes first because the line edit needs the focus before typed text can reach it.
    ASSERT_TRUE(run("tap @UI/Panel/Field\n"
                    "type Ada Lovelace 日本\n"
                    "key Backspace\n"))
        << error.toStdString();
    EXPECT_EQ(edit->text(), QString("Ada Lovelace 日"));
}

TEST_F(AutomationTest, SecondPointerAndPinchReachInput)
{
    ASSERT_TRUE(run("press 300 900\n"
                    "press2 700 900\n"
                    "move2 750 900\n"
                    "release2 750 900\n"
                    "release 300 900\n"))
        << error.toStdString();
    EXPECT_EQ(watch->maxTouches, 2);
    EXPECT_TRUE(watch->secondHeld);

    // The first script already widened the fingers from 400 to 450, so the sum restarts for the
    // pinch alone.
    watch->spread = 0;
    ASSERT_TRUE(run("pinch 540 960 200 400 4\n")) << error.toStdString();
    // Each frame adds the growth relative to the frame before: 250/200 - 1 = 0.25, then 300/250 -
    // 1 = 0.2, about 0.76 in total.
    EXPECT_NEAR(watch->spread, 0.25 + 0.2 + 1.0 / 6 + 1.0 / 7, 1e-6); // 200 -> 250 -> 300 -> 350 -> 400
}

TEST_F(AutomationTest, StopsAtTheFirstBadLine)
{
    struct Case
    {
        const char *script;
        const char *error;
    };
    // The first case has a good line before the bad one and a tap after it that must not run. With
    // N counted from zero, #Button:1 asks for a second button. The label still shows an empty text
    // in the last case because no earlier case clicked.
    const Case cases[] = {
        {"wait 1\nfly away\ntap #Button", "line 2: unknown command 'fly'"},
        {"tap 10", "line 1: tap: expected X Y or a target (@Path, #Tag, #Tag:N)"},
        {"tap 10 20 30", "line 1: tap: too many arguments"},
        {"wait -3", "line 1: wait: expected a number of frames"},
        {"tap @UI/Nope", "line 1: tap: no object at @UI/Nope"},
        {"tap #Button:1", "line 1: tap: only 1 active objects tagged Button"},
        {"tap @UI/Panel/Hidden", "line 1: tap: @UI/Panel/Hidden is not visible (inactive)"},
        {"tap @World", "line 1: tap: @World has no rect to aim at"},
        {"drag #Button 10", "line 1: drag: expected TARGET DX DY [FRAMES]"},
        {"key Hyper", "line 1: key: expected one of Return, Enter, Tab, Backspace, Escape, Delete, Left, "
                      "Right, Up, Down, or a shortcut such as Ctrl+Z"},
        {"commit", "line 1: commit: expected the text"},
        {"wait-gone @UI/Panel/Label 0.05", "line 1: wait-gone: @UI/Panel/Label still there after 0.05 s"},
        {"expect @UI/Panel/Label Clicked 9", "line 1: expect: @UI/Panel/Label shows \"\", not \"Clicked 9\""},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(run(c.script)) << c.script;
        EXPECT_EQ(error.toStdString(), c.error);
    }
    EXPECT_EQ(button->clicks, 0);
}

TEST_F(AutomationTest, AppVerbsAndQuit)
{
    AutomationRunner runner(engine, &view);
    QString picked;
    // The empty string returned here lets the script go on. The rest of the line keeps the space
    // in the file name, and resolvePath puts it under the directory given to Run.
    runner.RegisterVerb("pick", [&picked](const AutomationCommand &c) {
        picked = c.resolvePath(c.rest);
        return QString();
    });
    ASSERT_TRUE(runner.Run("pick pics/a b.png\nquit\ntap 1 2\n", QDir(dir.path())));
    EXPECT_EQ(picked, dir.filePath("pics/a b.png"));
    EXPECT_TRUE(runner.quitRequested());
    EXPECT_EQ(engine.clock().frameCount, 0); // the tap after quit never ran
}

} // namespace
