/*
 * Checks how a person node is drawn, sized, hit and dragged, by opening a diagram that holds one
 * person and reading the engine objects the node is made of. Tests go from JSON to a controller,
 * change the selection, the record or the zoom, and then step frames, since the drawn parts are
 * read only after the editor has had a frame to follow the change. The drag test instead feeds
 * pointer input and steps the engine after each event. One controller often serves several steps
 * in a test, so later expectations depend on the state left by earlier ones.
 */
#include "EditorFixture.h"

#include "engine/BoxCollider2D.h"
#include "engine/InputState.h"
#include "engine/Text.h"
#include "engine/VectorShape.h"

using namespace relmap;

namespace {

class PersonNode : public EditorFixture
{
protected:
    // The json becomes the sole entry of Persons, so front() is that person. It needs a json that
    // yields a person, because front() on an empty list is undefined.
    PersonController *Person(const QString &json)
    {
        Open(QStringLiteral(R"({"Persons":[%1]})").arg(json));
        Frames(2);
        return common()->GetPersons().front();
    }
    static VectorShape *Shape(GameObject *o) { return o->GetComponent<VectorShape>(); }
};

TEST_F(PersonNode, OutlineFollowsSelectionFrameFlagAndBackColour)
{
    struct Case
    {
        const char *json;
        bool selected;
        // Widths grow with ObjectScale: 8 at scale 1, 16 at scale 2. Unselected, the outline needs
        // IsFrame and goes to one part: the frame while BackColor has alpha 1, the picture once
        // alpha is 0. Selection outlines both parts even with IsFrame false.
        float frameOutline, pictureOutline;
    };
    // DisplayType 3 has both a frame and a picture.
    const std::vector<Case> cases = {
        {R"({"ID":"p","DisplayType":3,"ObjectScale":1,"IsFrame":false,"BackColor":{"r":1,"g":1,"b":1,"a":1}})",
         false, 0, 0},
        {R"({"ID":"p","DisplayType":3,"ObjectScale":1,"IsFrame":false,"BackColor":{"r":1,"g":1,"b":1,"a":1}})",
         true, 8, 8},
        {R"({"ID":"p","DisplayType":3,"ObjectScale":2,"IsFrame":true,"BackColor":{"r":1,"g":1,"b":1,"a":1}})",
         false, 16, 0},
        {R"({"ID":"p","DisplayType":3,"ObjectScale":2,"IsFrame":true,"BackColor":{"r":1,"g":1,"b":1,"a":0}})",
         false, 0, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        PersonController *p = Person(c.json);
        p->isSelected = c.selected;
        Frames(1);
        EXPECT_EQ(Shape(p->_frame)->outlineWidth(), c.frameOutline);
        EXPECT_EQ(Shape(p->_picture)->outlineWidth(), c.pictureOutline);
        if (c.selected) {
            EXPECT_EQ(Shape(p->_frame)->outlineColor(), PersonController::kSelectedOutline);
        }
        EXPECT_EQ(p->menuEdit()->activeSelf(), c.selected);
        EXPECT_EQ(p->editHitBox()->enabled(), c.selected);
        EXPECT_TRUE(p->bodyHitBox()->enabled());
    }
}

TEST_F(PersonNode, SquarePicturesHaveSharpCornersOthersFollowScaleAndZoom)
{
    // ImageType 1 and ImageType::Rectangle differ in their corners: at scale 2 the first stays at
    // 0, selected or not, while the second gets the same 30 as the frame.
    PersonController *p = Person(R"({"ID":"p","DisplayType":3,"ObjectScale":2,"ImageType":1})");
    EXPECT_EQ(Shape(p->_picture)->roundness(), 0);
    p->isSelected = true;
    Frames(1);
    EXPECT_EQ(Shape(p->_picture)->roundness(), 0);
    EXPECT_EQ(Shape(p->_frame)->roundness(), 30);
    Rewrite(p->person(), [&](auto &r) { r.ImageType = ImageType::Rectangle; });
    Frames(1);
    EXPECT_EQ(Shape(p->_picture)->roundness(), 30);
}

TEST_F(PersonNode, EveryImageTypeGivesItsShape)
{
    using K = ShapeType;
    // Indexed by ImageType, so the order matters and the loop bound must match the eight entries.
    // Types 0 and 1 share a shape, so this table cannot tell them apart.
    const K kinds[] = {K::Rectangle, K::Rectangle, K::Ellipse, K::Triangle,
                       K::Diamond,   K::Pentagon,  K::Hexagon, K::Star};
    for (int type = 0; type < 8; ++type) {
        PersonController *p =
            Person(QStringLiteral(R"({"ID":"p","DisplayType":2,"ObjectScale":1,"ImageType":%1})").arg(type));
        EXPECT_EQ(Shape(p->_picture)->shapeType(), kinds[type]) << type;
        EXPECT_TRUE(p->_picture->activeSelf());
        EXPECT_FALSE(p->_frame->activeSelf());
        EXPECT_EQ(Shape(p->_picture)->fillTexture(), common()->defaultPersonPictureImage);
    }
}

TEST_F(PersonNode, ButtonsKeepTheirScreenSize)
{
    // Zoom, node scale and button scale multiply to 1 in both pairs: 0.25 * 2 * 2 and 1 * 1 * 1.
    // The node below repeats the first pair, with its own scale left at 2.
    EXPECT_FLOAT_EQ(NodeController::ButtonScale(0.25f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(NodeController::ButtonScale(1.0f, 1.0f), 1.0f);
    PersonController *p = Person(R"({"ID":"p","ObjectScale":2})");
    p->isSelected = true;
    common()->config().DisplayScale = 0.25f;
    Frames(1);
    EXPECT_EQ(p->menuEdit()->localScale(), QPointF(2, 2));
    EXPECT_EQ(p->gameObject()->localScale(), QPointF(2, 2));
}

// A size factor far outside the dialogs' range is drawn bounded and kept as it was read.
TEST_F(PersonNode, ExtremeSizesAreDrawnBoundedAndKept)
{
    for (float stored : {1e30f, -1e30f, 25.0f}) {
        SCOPED_TRACE(stored);
        // The number is written with six significant digits, enough for the exact comparison
        // below: 1e30f becomes 1e+30 and reads back as the same float. A value such as 1.2345678
        // would come back changed.
        PersonController *p = Person(QStringLiteral(R"({"ID":"p","ObjectScale":%1})").arg(double(stored)));
        // The bound keeps the sign, so -1e30 is drawn at minus the maximum. The value 25 also
        // expects the maximum, so this case fails if kMaxDrawnScale is raised above 25.
        const float drawn = stored > 0 ? NodeController::kMaxDrawnScale : -NodeController::kMaxDrawnScale;
        EXPECT_EQ(p->gameObject()->localScale(), QPointF(drawn, drawn));
        EXPECT_EQ(p->person().ObjectScale, stored);
    }
}

TEST_F(PersonNode, BodyHitBoxFollowsTheMainPart)
{
    struct Case
    {
        int displayType;
        QSizeF box;
    };
    // Frame 260 x 90 in the small layout, picture 180 x 180, detailed frame 300 x 380.
    for (const Case &c :
         std::vector<Case>{{0, {260, 90}}, {1, {90, 260}}, {2, {180, 180}}, {3, {300, 380}}}) {
        PersonController *p =
            Person(QStringLiteral(R"({"ID":"p","DisplayType":%1,"ObjectScale":1})").arg(c.displayType));
        EXPECT_EQ(p->bodyHitBox()->size(), c.box) << c.displayType;
        // The count is the same in all four layouts, so a layout may resize the body's box but not
        // add or drop a collider.
        EXPECT_EQ(p->gameObject()->GetComponents<BoxCollider2D>().size(), 3u);
    }
}

TEST_F(PersonNode, SwitchingToTheDetailedLayoutShowsTheNicknameAtHalfOpacity)
{
    PersonController *p = Person(
        R"({"ID":"p","Name":"Ann","Nickname":"A","DisplayType":0,"ObjectScale":1,"ForeColor":{"r":0,"g":0,"b":0,"a":1}})");
    EXPECT_TRUE(p->gameObject()->Find("PersonMinCanvas")->activeSelf());
    Rewrite(p->person(), [&](auto &r) { r.DisplayType = PersonDisplayType::NameAndImage; });
    // Asks for the redraw that the next frame carries out, so the rewritten DisplayType reaches
    // the canvases.
    common()->isForceUpdate = true;
    Frames(1);
    EXPECT_TRUE(p->gameObject()->Find("PersonCanvas")->activeSelf());
    EXPECT_FALSE(p->gameObject()->Find("PersonMinCanvas")->activeSelf());
    ASSERT_NE(p->_nickname, nullptr);
    // ForeColor has alpha 1, so the 0.5 comes from the nickname's own dimming.
    EXPECT_EQ(p->_nickname->GetComponent<Text>()->color().a, 0.5f);
    EXPECT_EQ(p->_nickname->GetComponent<Text>()->text(), "A");
}

TEST_F(PersonNode, DraggingKeepsTheGrabOffsetAndTheMovingFlag)
{
    PersonController *p = Person(R"({"ID":"p","ObjectScale":1,"x":100,"y":100})");
    // The grab point is 30 right of and 10 above the node's centre. A node that jumped to the
    // pointer would end near x 130 plus the move, not 100 plus it.
    const QPointF grab = Screen({130, 110});
    engine.input().MouseDown(0, grab);
    engine.Step(); // the tap selects, and the same touch-down starts the drag
    EXPECT_TRUE(p->isSelected);
    EXPECT_TRUE(GameController::_movingObject);
    engine.input().MouseMove(grab + QPointF(54, -27));
    engine.Step();
    // Pointer moves are in pixels and positions in world units, so the 54 and -27 are converted
    // before they are compared.
    const double units = 1.0 / engine.camera().pixelsPerUnit();
    EXPECT_NEAR(p->gameObject()->position().x(), 100 + 54 * units, 1e-4);
    EXPECT_NEAR(p->gameObject()->position().y(), 100 - 27 * units, 1e-4);
    engine.input().MouseUp(0, grab + QPointF(54, -27));
    engine.Step();
    EXPECT_FALSE(GameController::_movingObject);

    // A press on the header's strip over the selected node does not drag it.
    p->gameObject()->SetPosition({0, 810});
    Frames(1);
    const QPointF header = Screen({0, 810});
    engine.input().MouseDown(0, header);
    engine.Step();
    // The pointer leaves the strip by 300 pixels, yet the node must stay: where the press began
    // decides, not where the pointer goes.
    engine.input().MouseMove(header + QPointF(0, -300));
    engine.Step();
    engine.input().MouseUp(0, header + QPointF(0, -300));
    engine.Step();
    EXPECT_EQ(p->gameObject()->position(), QPointF(0, 810));
    EXPECT_TRUE(p->isSelected);
}

} // namespace

namespace {

TEST_F(PersonNode, AVerticalLabelTurnsWithItsFrameAndReadsUpright)
{
    PersonController *p = Person(R"({"ID":"p","Name":"Ann","DisplayType":1,"ObjectScale":1})");
    Text *label = p->_label->GetComponent<Text>();
    struct Step
    {
        PersonDisplayType type;
        // In the vertical layout the turns cancel, -90 + 90 = 0, which keeps the characters
        // upright. ImageOnly resets the frame's turn but not the label's, so its expected label
        // values depend on the step before it.
        qreal frameTurn, labelTurn;
        QSizeF labelSize;
        bool vertical;
    };
    // Rendering the same layout again must not turn or transpose the label twice.
    const std::vector<Step> steps = {
        {PersonDisplayType::StringVertical, -90, 90, {80, 244}, true},
        {PersonDisplayType::StringVertical, -90, 90, {80, 244}, true},
        {PersonDisplayType::ImageOnly, 0, 90, {80, 244}, true}, // the label keeps its direction
        {PersonDisplayType::StringHorizontal, 0, 0, {244, 80}, false},
        {PersonDisplayType::StringHorizontal, 0, 0, {244, 80}, false},
        {PersonDisplayType::ImageOnly, 0, 0, {244, 80}, false},
        {PersonDisplayType::StringVertical, -90, 90, {80, 244}, true},
    };
    for (const Step &s : steps) {
        Rewrite(p->person(), [&](auto &r) { r.DisplayType = s.type; });
        p->Render();
        Frames(1);
        EXPECT_EQ(p->_frame->localRotation(), s.frameTurn);
        EXPECT_EQ(p->_label->localRotation(), s.labelTurn);
        EXPECT_EQ(p->_label->size(), s.labelSize);
        EXPECT_EQ(label->vertical(), s.vertical);
        EXPECT_EQ(label->text(), "Ann");
    }
    // Upright characters as wide as the turned label allows.
    EXPECT_GT(label->usedFontSize(), 40);
    // The last step must be a vertical one: the label is then 80 wide, which caps the font at 80 *
    // 0.9 = 72.
    EXPECT_LE(label->usedFontSize(), 80 * 0.9);
}

} // namespace
