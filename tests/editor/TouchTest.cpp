#include "EditorFixture.h"

#include "editor/BackgroundController.h"
#include "editor/ClickControler.h"
#include "editor/DiagramEdits.h"
#include "editor/PinchInOutController.h"
#include "editor/ZoomLadder.h"
#include "engine/BoxCollider2D.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Slider.h"
#include "engine/UiTheme.h"

#include <QImage>

using namespace relmap;

namespace {

// With frames 260 wide, low covers x -130 to 130 and high covers -30 to 230. A tap at -100
// therefore meets only low, one at 200 only high, and one at 60 both.
const QString kTwoOverlapping = QStringLiteral(
    R"({"Persons":[{"ID":"low","ObjectScale":1,"x":0,"y":0},{"ID":"high","ObjectScale":1,"x":100,"y":0}]})");

class Touch : public EditorFixture
{
protected:
    PersonController *P(const char *id)
    {
        return common()->GetPersonObjectByID(id)->GetComponent<PersonController>();
    }
    // Reads the canvas of the small layout, which these persons use because their JSON gives no
    // DisplayType.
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
    // Bringing a node forward changes both the canvas order and the place among its siblings, and
    // the two must agree on which node is in front.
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

// The menus stay active while they fade and are switched off only at the end: at 0.1 s they are
// still there with alpha below 1, and by 0.3 s they are gone. A second tap brings them back.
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
    // The flag serves for one tap. Left set, it would keep later taps from hiding the menus.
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
    // The same two hits are passed in both orders, since the result must not depend on which
    // collider comes first. The background wins over neither a tagged nor an untagged object.
    EXPECT_EQ(ClickControler::TouchedObject({bgBox, person}), P("low")->gameObject());
    EXPECT_EQ(ClickControler::TouchedObject({person, bgBox}), P("low")->gameObject());
    EXPECT_EQ(ClickControler::TouchedObject({bgBox, plainBox}), plain) << "the last untagged hit";
    EXPECT_EQ(ClickControler::TouchedObject({}), nullptr);
}

// The new zoom is cut down to a tenth and held between 0.2 and 2.0. Growing from 100 to 290 pixels
// gives 1.1, while growing to 150 leaves 1.0. 0.7f is really about 0.69999999, so plain cutting in
// double precision would turn it into 0.6.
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

TEST(ZoomLadder, TenthsDownToPointTwoThenAFifthOffEachRungDownToTheFit)
{
    const ZoomLadder fitsAtTwentieth(0.05);
    // Rungs below 0.2 are even on a log scale: each 0.8 times the one above, the last the fit itself.
    const std::vector<std::pair<int, double>> rungs = {{20, 2.0}, {3, 0.3}, {2, 0.2}, {1, 0.16}, {0, 0.128},
                                                       {-1, 0.1024}, {-4, 0.2 * std::pow(0.8, 6)}, {-5, 0.05}};
    for (const auto &[rung, zoom] : rungs)
        EXPECT_NEAR(fitsAtTwentieth.ZoomAt(rung), zoom, 1e-9) << rung;
    EXPECT_EQ(fitsAtTwentieth.LowestRung(), -5);
    EXPECT_EQ(fitsAtTwentieth.RungOf(0.05), -5);
    EXPECT_EQ(fitsAtTwentieth.RungOf(0.16), 1);
    EXPECT_EQ(fitsAtTwentieth.RungOf(1.1), 11);
    // A diagram that fits at 0.2 or more keeps the tenths' ladder.
    EXPECT_EQ(ZoomLadder(0.7).LowestRung(), 2);
    EXPECT_DOUBLE_EQ(ZoomLadder(0.7).Step(0.2, -1), 0.2);

    struct Step
    {
        double from;
        int steps;
        double to;
    };
    const std::vector<Step> steps = {
        {1.0, 1, 1.1},     {0.3, -1, 0.2},   {0.2, -1, 0.16}, {0.16, 2, 0.3},
        {0.06, -3, 0.05},  {0.05, 1, 0.2 * std::pow(0.8, 6)}, // off the rungs: the next rung up
        {0.43, -1, 0.4},   {0.43, 1, 0.5},   {2.0, 1, 2.0},
    };
    for (const Step &c : steps)
        EXPECT_NEAR(fitsAtTwentieth.Step(c.from, c.steps), c.to, 1e-9) << c.from << " " << c.steps;

    // A pinch keeps 190 pixels a rung below 0.2 and stops at the fit; from and to the tenths it is the
    // tenths' rule exactly.
    EXPECT_NEAR(fitsAtTwentieth.Pinched(1.0f, -1520 - 190), 0.16, 1e-9);
    EXPECT_NEAR(fitsAtTwentieth.Pinched(1.0f, -5000), 0.05, 1e-9);
    EXPECT_NEAR(fitsAtTwentieth.Pinched(0.05f, 190 * 6), 0.16, 1e-6); // 6.2 rungs below 0.2
    for (float org : {0.2f, 0.3f, 0.7f, 1.27f, 2.0f})
        for (float spread : {-190.f, 0.f, 150.f, 190.f, 1900.f, 5000.f})
            if (org + spread / 1900 >= 0.2f) {
                EXPECT_DOUBLE_EQ(fitsAtTwentieth.Pinched(org, spread),
                                 PinchInOutController::SteppedZoom(org, 0, spread, 0.2f, 2.0f, nullptr))
                    << org << " " << spread;
            }
}

TEST_F(Touch, FitShowsEveryNodeAndIsWhereTheSmallestZoomEnds)
{
    // Far wider than the window at the smallest tenth: 0.2 shows a few of these persons.
    QString persons;
    for (int i = 0; i < 9; ++i)
        persons += QStringLiteral(R"(%1{"ID":"p%2","ObjectScale":1,"x":%3,"y":%4})")
                       .arg(i ? "," : "")
                       .arg(i)
                       .arg(i * 6000 - 24000)
                       .arg((i % 3) * 900);
    Open(QStringLiteral(R"({"Persons":[%1]})").arg(persons));
    auto *bg = GameObject::FindWithTag("Background")->GetComponent<BackgroundController>();
    auto *slider = engine.FindByPath("Canvas/MainMenu/ScaleSlider")->GetComponent<Slider>();
    const QRectF header = *GameObject::FindWithTag("HeaderMenu")->screenRect();
    const QRectF menu = *GameObject::FindWithTag("MainMenu")->screenRect();
    const QRectF free(0, header.bottom(), engine.screenSize().width(), menu.top() - header.bottom());
    auto shown = [&] {
        QRectF all;
        for (GameObject *p : GameObject::FindGameObjectsWithTag("Person"))
            all |= *p->Find("PersonMinCanvas/ObjectFrame")->screenRect();
        return all;
    };
    auto fitted = [&](const char *how) {
        SCOPED_TRACE(how);
        Frames(3);
        const QRectF all = shown();
        EXPECT_TRUE(free.contains(all)) << all.x() << "," << all.y() << " " << all.width() << "x" << all.height();
        EXPECT_GT(all.width(), free.width() * 0.85);
        EXPECT_LT(common()->config().DisplayScale, 0.2f);
        EXPECT_NEAR(common()->config().DisplayScale, bg->ladder().lowest(), 1e-6);
    };
    const int steps = common()->edits().stack().count();
    bg->FitCanvas_OnClicked();
    fitted("the fit button");
    const float fit = common()->config().DisplayScale;
    EXPECT_EQ(slider->value(), slider->range().minValue);
    // The wheel steps back up the rungs and down again to the fit, never below it.
    engine.input().Scroll({0, 1});
    Frames(1);
    EXPECT_GT(common()->config().DisplayScale, fit);
    for (int i = 0; i < 3; ++i) {
        engine.input().Scroll({0, -1});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(common()->config().DisplayScale, fit);
    // The slider reaches it too, from the tenths.
    bg->NeutralCanvas();
    Frames(2);
    bg->FitCanvas();
    slider->SetValue(10);
    Frames(2);
    slider->SetValue(slider->range().minValue);
    Frames(3);
    EXPECT_FLOAT_EQ(common()->config().DisplayScale, fit);
    // View state only: no undo step.
    EXPECT_EQ(common()->edits().stack().count(), steps);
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
    EXPECT_FLOAT_EQ(GameObject::FindWithTag("ObjectsArea")->localScale().x(), 1.1);
    // Shown once its lines are drawn, a frame later.
    EXPECT_TRUE(engine.previewsWorld());
    engine.Step();
    EXPECT_FALSE(engine.previewsWorld());

    engine.input().Scroll({0, -3});
    engine.Step();
    EXPECT_FLOAT_EQ(common()->config().DisplayScale, 0.8f);
    engine.input().Pinch(0.1);
    engine.Step();
    EXPECT_FLOAT_EQ(common()->config().DisplayScale, 0.9f);
    // The wheel has no lift: its zoom is made once it rests.
    EXPECT_TRUE(engine.previewsWorld());
    Frames(int(BackgroundController::kWheelRest * 60) + 3);
    EXPECT_FALSE(engine.previewsWorld());
    EXPECT_FLOAT_EQ(GameObject::FindWithTag("ObjectsArea")->localScale().x(), 0.9);
}

TEST_F(Touch, SliderZoomsAndNeutralReturnsToTheCentre)
{
    Open(kTwoOverlapping);
    auto *bg = GameObject::FindWithTag("Background")->GetComponent<BackgroundController>();
    Tap(Screen({200, 0}));
    auto *slider = engine.FindByPath("Canvas/MainMenu/ScaleSlider")->GetComponent<Slider>();
    // No frame runs before the checks, so the slider has to apply the zoom and clear the selection
    // within SetValue itself.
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

// At height 1920 the 48 units of canvas height get 40 pixels each, so a width of 27 gives 1080. At
// 1280 they get 26.67 each, which makes 720 x 1280 pixels. Dividing by the 2/3 pixel per unit
// gives the same world size again.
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
    // This point lies well above both nodes, so the press lands on the background.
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
