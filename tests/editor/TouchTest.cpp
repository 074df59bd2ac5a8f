#include "EditorFixture.h"

#include "editor/BackgroundController.h"
#include "editor/ClickControler.h"
#include "editor/DiagramEdits.h"
#include "editor/PinchInOutController.h"
#include "engine/BoxCollider2D.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Slider.h"
#include "engine/UiTheme.h"

#include <QImage>

using namespace relmap;

namespace {

const QString kTwoOverlapping = QStringLiteral(
    R"({"Persons":[{"ID":"low","ObjectScale":1,"x":0,"y":0},{"ID":"high","ObjectScale":1,"x":100,"y":0}]})");

class Touch : public EditorFixture
{
protected:
    PersonController *P(const char *id)
    {
        return common()->GetPersonObjectByID(id)->GetComponent<PersonController>();
    }
    int Order(const char *id)
    {
        return P(id)->gameObject()->Find("PersonMinCanvas")->GetComponent<Canvas>()->sortingOrder();
    }
    GameObject *MainMenu() { return engine.FindByPath("Canvas/MainMenu"); }
};

TEST_F(Touch, TapSelectsTheTopMostNodeAndBringsItToTheFront)
{
    Open(kTwoOverlapping);
    // Frames are 260 wide: x 0 and 100 overlap between 0 and 130 (not 230).
    Tap(Screen({60, 0}));
    EXPECT_TRUE(P("high")->isSelected);
    EXPECT_FALSE(P("low")->isSelected);

    Tap(Screen({-100, 0}));
    EXPECT_TRUE(P("low")->isSelected);
    EXPECT_FALSE(P("high")->isSelected);
    EXPECT_EQ(Order("low"), 2);
    EXPECT_EQ(Order("high"), 1);
    EXPECT_EQ(P("low")->gameObject()->siblingIndex(), P("low")->gameObject()->parent()->childCount() - 1);

    // Now the overlap belongs to the node brought forward.
    Tap(Screen({60, 0}));
    EXPECT_TRUE(P("low")->isSelected);
    EXPECT_EQ(common()->GetSelectedPerson(), P("low"));
}

TEST_F(Touch, TheEditButtonOfTheSelectedNodeKeepsItSelected)
{
    Open(kTwoOverlapping);
    Tap(Screen({200, 0}));
    ASSERT_TRUE(P("high")->isSelected);
    Frames(1);
    GameObject *edit = P("high")->menuEdit();
    ASSERT_TRUE(edit->activeSelf());
    Tap(Screen(edit->position()));
    EXPECT_TRUE(P("high")->isSelected);
}

// At any zoom the selected node's buttons stay a comfortable size, apart, and in view: under the
// header or at a side of the screen they move inside what the user sees.
TEST_F(Touch, NodeButtonsStayApartAndInView)
{
    const struct
    {
        const char *name;
        float zoom;
        QPointF nodeOnScreen; // pixels from the top left; none: where it opens
    } cases[] = {
        {"zoom 0.2", 0.2f, {}}, {"zoom 0.5", 0.5f, {}}, {"zoom 2", 2.0f, {}},
        {"under the header", 1.0f, {540, 120}}, {"at the left side", 0.5f, {5, 900}},
        {"at the right side", 1.0f, {1075, 900}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Open(QStringLiteral(R"({"Persons":[{"ID":"p","DisplayType":0,"ObjectScale":1,"x":0,"y":0}]})"));
        auto *bg = GameObject::FindWithTag("Background")->GetComponent<BackgroundController>();
        bg->ShowView({c.zoom, {}});
        if (!c.nodeOnScreen.isNull()) {
            const double h = engine.screenSize().height();
            const QPointF node = P("p")->gameObject()->position();
            const QPointF to = engine.camera().ScreenToWorldPoint({c.nodeOnScreen.x(), h - c.nodeOnScreen.y()});
            bg->UpdateBackgroundPosition(GameObject::FindWithTag("ObjectsArea")->position() + to - node);
        }
        P("p")->isSelected = true;
        Frames(3);
        const QRectF edit = *P("p")->menuEdit()->screenRect(), del = *P("p")->menuDelete()->screenRect();
        EXPECT_GE(edit.width(), 70);
        EXPECT_GE(del.width(), 70);
        EXPECT_FALSE(edit.intersects(del));
        const QRectF visible = BackgroundController::VisibleArea();
        EXPECT_TRUE(visible.contains(edit) && visible.contains(del))
            << edit.x() << "," << edit.y() << " " << del.x() << "," << del.y();
        // What the finger hits there is the button.
        Tap(engine.camera().WorldToScreenPoint(P("p")->menuDelete()->position()));
        EXPECT_TRUE(P("p")->isSelected) << "a tap on a button keeps the node selected";
    }
}

TEST_F(Touch, BackgroundTapClearsTheSelectionAndFadesTheMenus)
{
    Open(kTwoOverlapping);
    Tap(Screen({200, 0}));
    ASSERT_TRUE(MainMenu()->activeSelf());
    Tap(Screen({800, 600}));
    EXPECT_FALSE(P("high")->isSelected);
    EXPECT_TRUE(GameController::_movingObject) << "the fade holds the save back";
    Seconds(0.1);
    EXPECT_TRUE(MainMenu()->activeSelf());
    EXPECT_LT(MainMenu()->GetComponent<CanvasGroup>()->alpha(), 1.0);
    Seconds(0.2);
    EXPECT_FALSE(MainMenu()->activeSelf());
    EXPECT_FALSE(engine.FindByPath("Canvas/Header")->activeSelf());
    EXPECT_FALSE(GameController::_movingObject);

    Tap(Screen({800, 600}));
    Seconds(0.3);
    EXPECT_TRUE(MainMenu()->activeSelf());

    // After the help dialog, the next tap shows the menus though they are shown.
    ClickControler::_forceDisplayMenu = true;
    Tap(Screen({800, 600}));
    Seconds(0.3);
    EXPECT_TRUE(MainMenu()->activeSelf());
    EXPECT_FALSE(ClickControler::_forceDisplayMenu);
}

TEST_F(Touch, TouchedObjectPrefersTaggedHitsOverTheBackground)
{
    Open(kTwoOverlapping);
    GameObject *bg = GameObject::FindWithTag("Background");
    auto *bgBox = bg->GetComponent<BoxCollider2D>();
    auto *person = P("low")->bodyHitBox();
    GameObject *plain = GameObject::Create("Plain");
    auto *plainBox = plain->AddComponent<BoxCollider2D>();
    EXPECT_EQ(ClickControler::TouchedObject({bgBox, person}), P("low")->gameObject());
    EXPECT_EQ(ClickControler::TouchedObject({person, bgBox}), P("low")->gameObject());
    EXPECT_EQ(ClickControler::TouchedObject({bgBox, plainBox}), plain) << "the last untagged hit";
    EXPECT_EQ(ClickControler::TouchedObject({}), nullptr);
}

TEST(PinchZoom, StepsOfATenthBetweenTheLimits)
{
    struct Case
    {
        float orgScale, orgDisplay, distance;
        double zoom;
    };
    const std::vector<Case> cases = {
        {1.0f, 100, 290, 1.1},                        // 190 pixels: one step
        {1.0f, 100, 2000, 2.0},                       // 1900 pixels reach the top
        {1.0f, 100, 5000, 2.0}, {1.0f, 2000, 0, 0.2}, // pinched far in
        {1.0f, 100, 150, 1.0},                        // not yet a step
        {1.27f, 0, 0, 1.2},                           // cut, not rounded
        {0.7f, 300, 300, 0.7},                        // a tenth that floats just under itself stays
        {0.3f, 300, 300, 0.3},
    };
    for (const Case &c : cases) {
        float v = 0;
        EXPECT_DOUBLE_EQ(
            PinchInOutController::SteppedZoom(c.orgScale, c.orgDisplay, c.distance, 0.2f, 2.0f, &v), c.zoom)
            << c.orgScale << " " << c.distance;
    }
}

TEST_F(Touch, TwoFingersAndTheWheelZoomTheCanvas)
{
    Open(kTwoOverlapping);
    auto *slider = engine.FindByPath("Canvas/MainMenu/ScaleSlider")->GetComponent<Slider>();
    engine.input().TouchDown(1, {300, 900});
    engine.input().TouchDown(2, {500, 900});
    engine.Step();
    engine.input().TouchMove(1, {250, 900});
    engine.input().TouchMove(2, {550, 900}); // +100 pixels: no step yet
    engine.Step();
    EXPECT_EQ(common()->config().DisplayScale, 1.0f);
    engine.input().TouchMove(1, {150, 900});
    engine.input().TouchMove(2, {650, 900}); // +300: one step
    engine.Step();
    EXPECT_FLOAT_EQ(common()->config().DisplayScale, 1.1f);
    EXPECT_EQ(slider->value(), 11.0f);
    // While the fingers are down the last drawing is shown scaled; the zoom is made once they lift.
    Frames(1);
    EXPECT_TRUE(engine.previewsWorld());
    EXPECT_FLOAT_EQ(GameObject::FindWithTag("ObjectsArea")->localScale().x(), 1.0);
    engine.input().TouchUp(1, {150, 900});
    engine.input().TouchUp(2, {650, 900});
    engine.Step();
    EXPECT_FALSE(engine.previewsWorld());
    EXPECT_FLOAT_EQ(GameObject::FindWithTag("ObjectsArea")->localScale().x(), 1.1);

    engine.input().Scroll({0, -3});
    engine.Step();
    EXPECT_FLOAT_EQ(common()->config().DisplayScale, 0.8f);
    engine.input().Pinch(0.1);
    engine.Step();
    EXPECT_FLOAT_EQ(common()->config().DisplayScale, 0.9f);
    // The wheel has no lift: its zoom is made once it rests.
    EXPECT_TRUE(engine.previewsWorld());
    Frames(int(BackgroundController::kWheelRest * 60) + 2);
    EXPECT_FALSE(engine.previewsWorld());
    EXPECT_FLOAT_EQ(GameObject::FindWithTag("ObjectsArea")->localScale().x(), 0.9);
}

TEST_F(Touch, SliderZoomsAndNeutralReturnsToTheCentre)
{
    Open(kTwoOverlapping);
    auto *bg = GameObject::FindWithTag("Background")->GetComponent<BackgroundController>();
    Tap(Screen({200, 0}));
    auto *slider = engine.FindByPath("Canvas/MainMenu/ScaleSlider")->GetComponent<Slider>();
    slider->SetValue(5);
    EXPECT_FLOAT_EQ(common()->config().DisplayScale, 0.5f);
    EXPECT_FALSE(P("high")->isSelected);
    EXPECT_EQ(engine.FindByPath("Background/Panel")->localScale(), QPointF(0.5, 0.5));
    bg->UpdateBackgroundPosition({300, -200});
    bg->NeutralCanvas();
    EXPECT_EQ(GameObject::FindWithTag("ObjectsArea")->position(), QPointF(0, 0));
    EXPECT_EQ(common()->config().DisplayScale, 1.0f);
    EXPECT_EQ(slider->value(), 10.0f);
}

// Zoomed out, the screen beyond the canvas's edges, under the header too, shows the theme's backdrop.
TEST_F(Touch, BeyondTheCanvasTheScreenIsNeutral)
{
    Open(kTwoOverlapping);
    auto *bg = GameObject::FindWithTag("Background")->GetComponent<BackgroundController>();
    bg->ShowView({0.2f, {}});
    Frames(2);
    const QImage screen = engine.RenderToImage();
    const QColor backdrop = UiTheme::backdrop().toQColor();
    for (const QPoint at : {QPoint(10, 210), QPoint(540, 205), QPoint(1070, 1490)}) {
        const QColor shown = screen.pixelColor(at);
        EXPECT_LE(std::abs(shown.red() - backdrop.red()) + std::abs(shown.blue() - backdrop.blue()), 6)
            << at.x() << "," << at.y() << " shows " << shown.name().toStdString();
    }
}

TEST_F(Touch, CanvasSizeFollowsTheScreenHeight)
{
    Config config;
    config.CanvasSizeWidth = 27;
    config.CanvasSizeHeight = 48;
    // Screen pixels are 1 / pixelsPerUnit world units: the panel fills a reference screen exactly.
    EXPECT_EQ(BackgroundController::CanvasWorldSize(config, 1920, 1.0), QSizeF(1080, 1920));
    EXPECT_EQ(config.LocalCanvasSize(1280), QSizeF(720, 1280));
    EXPECT_EQ(BackgroundController::CanvasWorldSize(config, 1280, 1280.0 / 1920.0), QSizeF(1080, 1920));
}

TEST_F(Touch, PanningWithTheSecondPointerMovesTheCanvas)
{
    Open(kTwoOverlapping);
    const QPointF from = Screen({500, 500});
    engine.input().MouseDown(1, from);
    engine.Step();
    EXPECT_TRUE(GameController::_movingObject);
    engine.input().MouseMove(from + QPointF(100, 50));
    engine.Step();
    const double units = 1.0 / engine.camera().pixelsPerUnit();
    EXPECT_NEAR(GameObject::FindWithTag("ObjectsArea")->position().x(), 100 * units, 1e-6);
    EXPECT_NEAR(GameObject::FindWithTag("ObjectsArea")->position().y(), 50 * units, 1e-6);
    engine.input().MouseUp(1, from + QPointF(100, 50));
    engine.Step();
    EXPECT_FALSE(GameController::_movingObject);
}

// One finger on empty canvas: moved past the threshold it pans and leaves the menus; lifted within
// it, it toggles them on the lift; joined by a second finger it is a pinch, not a tap.
TEST_F(Touch, OneFingerOnEmptyCanvasPansOrTapsOnTheLift)
{
    const double units = 1.0 / engine.camera().pixelsPerUnit();
    auto area = [] { return GameObject::FindWithTag("ObjectsArea")->position(); };
    struct Case
    {
        const char *name;
        QPointF move;
        bool secondFinger;
        bool pans, toggles;
    };
    const Case cases[] = {
        {"a drag", {120, -60}, false, true, false},
        {"a wobble under the threshold", {10, 10}, false, false, true},
        {"a pinch", {0, 0}, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open(kTwoOverlapping);
        const QPointF from = Screen({800, 600});
        engine.input().TouchDown(1, from);
        engine.Step();
        EXPECT_TRUE(MainMenu()->activeSelf()) << "nothing happens on the touch-down";
        if (c.secondFinger) {
            engine.input().TouchDown(2, from + QPointF(200, 0));
            engine.Step();
            engine.input().TouchUp(2, from + QPointF(200, 0));
            engine.Step();
        }
        for (int i = 1; i <= 4; ++i) {
            engine.input().TouchMove(1, from + c.move * i / 4);
            engine.Step();
        }
        EXPECT_EQ(GameController::_movingObject, c.pans);
        engine.input().TouchUp(1, from + c.move);
        engine.Step();
        Seconds(0.3);
        const QPointF moved = c.pans ? c.move * units : QPointF();
        EXPECT_NEAR(area().x(), moved.x(), 1e-6);
        EXPECT_NEAR(area().y(), moved.y(), 1e-6);
        EXPECT_EQ(MainMenu()->activeSelf(), !c.toggles);
        EXPECT_FALSE(GameController::_movingObject);
    }
}

TEST_F(Touch, ASecondFingerEndsTheNodeDragAndOnlyPans)
{
    // The pointer position follows the finger that moved last: a node still dragged would jump to the
    // second finger and follow it across the canvas as it pans.
    const double units = 1.0 / engine.camera().pixelsPerUnit();
    for (const qreal firstMove : {0.0, 40.0}) {
        SCOPED_TRACE(firstMove);
        Open(kTwoOverlapping);
        PersonController *p = P("high");
        const QPointF start = p->gameObject()->localPosition();
        const QPointF grab = Screen({200, 0});
        engine.input().TouchDown(1, grab);
        engine.Step();
        ASSERT_TRUE(p->isSelected);
        const QPointF held = grab + QPointF(firstMove, 0);
        engine.input().TouchMove(1, held);
        engine.Step();
        const QPointF second = grab + QPointF(150, 300);
        engine.input().TouchDown(2, second);
        engine.Step();
        for (int i = 1; i <= 3; ++i) {
            engine.input().TouchMove(2, second - QPointF(0, 100 * i));
            engine.Step();
        }
        engine.input().TouchUp(2, second - QPointF(0, 300));
        engine.Step();
        engine.input().TouchUp(1, held);
        engine.Step();

        EXPECT_NEAR(p->gameObject()->localPosition().x(), start.x() + firstMove * units, 1e-4);
        EXPECT_NEAR(p->gameObject()->localPosition().y(), start.y(), 1e-4);
        EXPECT_NEAR(GameObject::FindWithTag("ObjectsArea")->position().y(), -300 * units, 1e-6);
        EXPECT_EQ(common()->edits().canUndo(), firstMove != 0);
        EXPECT_FALSE(GameController::_movingObject);
        EXPECT_TRUE(p->isSelected);
    }
}

} // namespace
