/*
 * Opens diagrams in the editor, drives it with simulated mouse, wheel and touch input, and checks
 * the lines and group frames that are drawn. Lines are found among the live objects of the lines
 * area; a line's record tells which connection it stands for, and its renderer holds the points.
 * Input takes effect when the engine steps, and a full redraw comes a frame after the nodes, so
 * the number of steps between an action and its check matters. Dragging moves the lines along at
 * once, whereas zooming by hand leaves them as they are until the hand rests.
 */
#include "tests/editor/EditorFixture.h"

#include "editor/BackgroundController.h"
#include "editor/GroupController.h"
#include "editor/RelationController.h"
#include "editor/lines/LineContext.h"
#include "editor/lines/LineHelper.h"
#include "editor/lines/LineJoins.h"
#include "editor/lines/MyLine.h"
#include "engine/InputState.h"
#include "engine/LineRenderer.h"
#include "engine/Slider.h"

#include <QFile>
#include <QImage>

#include <array>
#include <functional>

using namespace relmap;
using namespace relmap::LineControler;

namespace {

// The folder is fixed when the tests are built. A file that cannot be opened is reported and read
// as an empty text, since ASSERT cannot be used in a function with a return value.
QString Data(const char *name)
{
    QFile f(QStringLiteral(RELMAP_TEST_DATA "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

class EditorLines : public EditorFixture
{
protected:
    GameObject *area() { return GameObject::FindWithTag("LinesArea"); }
    std::vector<GameObject *> Lines() { return LineHelper::liveLines(area()); }
    // All three values must match. Leaving out the person finds lines whose record names none,
    // such as a group's frame. With no match the result is null, which tests also use to show that
    // a line is gone.
    GameObject *Line(MyLineType type, const QString &base, const QString &person = {})
    {
        for (GameObject *l : Lines())
            if (const MyLine *r = LineHelper::record(l);
                r->type == type && r->baseID == base && r->personID == person)
                return l;
        return nullptr;
    }
    // The renderer keeps its points relative to the line object. They are mapped to world space so
    // that they can be compared with node positions.
    static QPolygonF World(GameObject *line)
    {
        return line->localToWorld().map(LineHelper::renderer(line)->positions());
    }
    GameObject *PersonNode(const QString &id) { return common()->GetPersonObjectByID(id); }
};

TEST_F(EditorLines, EveryLineAndFrameIsDrawnOneFrameAfterTheNodes)
{
    Open(Data("correlation.json"));
    // 2 + 2 + 3 + 2 relation ends and two group frames.
    EXPECT_EQ(Lines().size(), 11u);
    // The first step after this leaves the old lines in place and the second replaces them. The
    // number must be 11 at both points: neither a frame without lines nor one with two sets.
    common()->isForceUpdate = true;
    engine.Step();
    EXPECT_EQ(Lines().size(), 11u) << "the old lines stay until the redraw";
    engine.Step();
    EXPECT_EQ(Lines().size(), 11u);
    // Counted by tag and not through the lines area, so the result does not depend on the lookup
    // used above.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Line").size(), 11u);

    // A deleted person's relation end and group membership leave the rest drawable.
    PersonNode("d")->Destroy();
    // Redraws directly, without waiting for a frame.
    common()->RedrowLines();
    EXPECT_EQ(Lines().size(), 9u);
    // Relation r3 keeps the end at c although its end at d has gone.
    EXPECT_TRUE(Line(MyLineType::Relation, "r3", "c"));
    EXPECT_FALSE(Line(MyLineType::Relation, "r3", "d"));
}

TEST_F(EditorLines, ADraggedPersonsLinesAndFramesFollowItFrameByFrame)
{
    Open(Data("correlation.json"));
    GameObject *bob = PersonNode("b");
    GameObject *group = common()->GetGroupObjectByID("g1");
    const QPointF start = Screen(bob->position());
    // The tap selects Bob first; the press that follows then begins the drag on a selected node.
    Tap(start);
    ASSERT_TRUE(bob->GetComponent<PersonController>()->isSelected);
    engine.input().MouseDown(0, start);
    engine.Step();
    GameObject *toBob = Line(MyLineType::Relation, "r1", "b");
    GameObject *untouched = Line(MyLineType::Relation, "r3", "e");
    ASSERT_TRUE(toBob && untouched && group);
    // A line that has nothing to do with Bob is kept for comparison: the drag must not move it.
    const QPolygonF still = World(untouched);
    const size_t before = Lines().size();
    GameObject *frame1 = Line(MyLineType::Group, "g1");
    ASSERT_TRUE(frame1);
    // Point 1 of the frame lies on its right side and point 0 is the upper left corner, where the
    // label stands.
    qreal right = World(frame1)[1].x();
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        // The offset is counted from the start, not from the previous frame. Screen y points down,
        // so the negative y moves Bob up.
        engine.input().MouseMove(start + QPointF(30 * frame, -20 * frame));
        engine.Step();
        const QPointF at = bob->position();
        const QPolygonF line = World(toBob);
        // The relation's end walks out of Bob's node wherever he is.
        const QRectF body = LineContext::BodyBox(bob, area());
        // The end has to lie outside the node's box, and by the next check no farther from its
        // centre than the box is wide.
        EXPECT_FALSE(body.contains(line[1]));
        EXPECT_LT(QLineF(line[1], at).length(), body.width());
        // Bob is the right-most member: the frame's right side moves with him, its label stays at the
        // upper left corner.
        EXPECT_NEAR(World(frame1)[1].x() - right, 30, 1e-3);
        right = World(frame1)[1].x();
        EXPECT_EQ(group->position(), World(frame1)[0]);
        EXPECT_EQ(World(untouched), still);
        ASSERT_EQ(Line(MyLineType::Relation, "r1", "b"), toBob) << "the drag reuses the line";
    }
    // Released exactly where the fifth move ended, 5 * 30 and 5 * -20, so letting go adds no
    // movement.
    engine.input().MouseUp(0, start + QPointF(150, -100));
    engine.Step();
    EXPECT_EQ(Lines().size(), before) << "lines are reused, not made anew";
}

// Two couples side by side with their children apart; a child dragged in among the other family's
// children takes its family's line along to a height of its own at every frame of the drag.
TEST_F(EditorLines, ADraggedChildsFamilyLineKeepsClearOfTheOtherFamilys)
{
    // The couple w and r stands on the left above tom and pat, the couple j and z on the right
    // above ann and eva. All children share the row y = -100, so the families' lines can only be
    // kept apart by running at different heights.
    Open(QStringLiteral(
        R"({"Config":{"Mode":1,"CanvasSizeWidth":64,"CanvasSizeHeight":64},"Persons":[)"
        R"({"ID":"w","Name":"w","SpouseID":"r","DisplayType":1,"ObjectScale":1,"x":-600,"y":300},)"
        R"({"ID":"r","Name":"r","SpouseID":"w","DisplayType":1,"ObjectScale":1,"x":-300,"y":300},)"
        R"({"ID":"j","Name":"j","SpouseID":"z","DisplayType":1,"ObjectScale":1,"x":300,"y":300},)"
        R"({"ID":"z","Name":"z","SpouseID":"j","DisplayType":1,"ObjectScale":1,"x":600,"y":300},)"
        R"({"ID":"tom","Name":"tom","FatherID":"w","MotherID":"r","DisplayType":1,"ObjectScale":1,"x":-600,"y":-100},)"
        R"({"ID":"pat","Name":"pat","FatherID":"w","MotherID":"r","DisplayType":1,"ObjectScale":1,"x":-300,"y":-100},)"
        R"({"ID":"ann","Name":"ann","FatherID":"j","MotherID":"z","DisplayType":1,"ObjectScale":1,"x":300,"y":-100},)"
        R"({"ID":"eva","Name":"eva","FatherID":"j","MotherID":"z","DisplayType":1,"ObjectScale":1,"x":600,"y":-100}]})"));
    Frames(4);
    // Gives the names of the persons connected by the drawn lines, one list per connected set. If
    // lines of the two families touched, their lists would merge into one, so the expected text
    // with its "|" proves them apart.
    auto joined = [&] {
        std::vector<QPolygonF> drawn;
        for (GameObject *l : Lines())
            if (LineHelper::record(l)->type == MyLineType::Person)
                drawn.push_back(World(l));
        std::vector<std::pair<QString, QRectF>> boxes;
        for (PersonController *p : common()->GetPersons())
            boxes.push_back({p->person().Name, LineContext::BodyBox(p->gameObject(), nullptr)});
        QStringList out;
        for (const QStringList &names : LineJoins::Joined(drawn, boxes, 12))
            out << names.join(' ');
        return out.join(" | ").toStdString();
    };
    // Checked before the drag too, so that a failure in the loop can be put down to the dragging.
    ASSERT_EQ(joined(), "ann eva j z | pat r tom w");
    GameObject *tom = PersonNode("tom");
    const QPointF start = Screen(tom->position());
    Tap(start);
    engine.input().MouseDown(0, start);
    engine.Step();
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        engine.input().MouseMove(start + QPointF(200 * frame, 0)); // past ann, on eva's row
        engine.Step();
        // One more frame, because lines may be drawn a frame after the node has moved.
        Frames(1);
        EXPECT_EQ(joined(), "ann eva j z | pat r tom w");
    }
    engine.input().MouseUp(0, start + QPointF(1000, 0));
    engine.Step();
    // Shows that tom really got past ann at x = 300. Had he not moved, the checks of the lines
    // would have passed without testing anything.
    EXPECT_GT(tom->localPosition().x(), 300) << "dragged in among the other family's children";
    EXPECT_EQ(joined(), "ann eva j z | pat r tom w");
}

TEST_F(EditorLines, ThreeGenerationsGetOneLinePerCoupleAndChild)
{
    Open(Data("family-tree.json"));
    int spouses = 0, parents = 0;
    for (GameObject *l : Lines()) {
        const MyLine *r = LineHelper::record(l);
        ASSERT_EQ(r->type, MyLineType::Person);
        // A couple's line is known by its spouse id and a child's line by a father or mother id;
        // one parent is enough. The truth values add up as 0 or 1.
        spouses += !r->spouseID.isEmpty();
        parents += !r->fatherID.isEmpty() || !r->motherID.isEmpty();
    }
    EXPECT_EQ(spouses, 2);
    EXPECT_EQ(parents, 5);
    for (GameObject *l : Lines())
        EXPECT_EQ(LineHelper::renderer(l)->startWidth(), 4);
}

} // namespace

namespace {

// Every line as drawn in its area: its points, scale and stroke width, and its shown heads.
std::map<QString, QPolygonF> DrawnLines(const std::vector<GameObject *> &lines)
{
    // The key is built from the record, not the object, so drawings can be compared after the
    // diagram has been opened again. Lines with equal keys would fall into one entry, which is why
    // the test below also compares the number of lines.
    std::map<QString, QPolygonF> out;
    for (GameObject *l : lines) {
        const MyLine *r = LineHelper::record(l);
        const QString key =
            QStringList{
                QString::number(int(r->type)), r->baseID, r->spouseID, r->fatherID, r->motherID, r->personID,
                r->personIDs.join(',')}
                .join('|');
        QPolygonF p = LineHelper::renderer(l)->positions();
        // Scale and stroke width are appended as if they were points, so that comparing two maps
        // covers them along with the shape.
        p << l->localPosition() << l->localScale() << QPointF(LineHelper::renderer(l)->startWidth(), 0);
        for (GameObject *c : l->children())
            if (c->activeSelf())
                p << c->localPosition() << c->localScale() << QPointF(c->localRotation(), 0);
        out[key] = p;
    }
    return out;
}

} // namespace

TEST_F(EditorLines, AZoomByHandIsMadeOnceTheHandRestsAsADirectZoomMakesIt)
{
    // Between them the two files cover relation lines, group frames and family lines.
    for (const char *file : {"correlation.json", "family-tree.json"}) {
        SCOPED_TRACE(file);
        Open(Data(file));
        auto *slider = engine.FindByPath("Canvas/MainMenu/ScaleSlider")->GetComponent<Slider>();
        // The slider counts in tenths: 14 stands for the scale of 1.4 that both hands below must
        // reach.
        slider->SetValue(14);
        Frames(3);
        const auto direct = DrawnLines(Lines());
        // The diagram without the menus, which a finger on the canvas fades.
        auto worldShot = [&] {
            GameObject *menus = engine.FindByPath("Canvas");
            menus->SetActive(false);
            const QImage shot = engine.RenderToImage();
            menus->SetActive(true);
            return shot;
        };
        const QImage directShot = worldShot();

        struct Hand
        {
            const char *name;
            std::function<void(int)> step; // step i of three, each a frame apart
            std::function<void()> rest;
        };
        // Pinch and wheel are sized to end at the same scale. The fingers start 200 apart and are
        // spread to 500, 700 and 1100; the wheel turns 1, 1 and 2 notches.
        const Hand hands[] = {
            {"pinch",
             [&](int i) {
                 if (i == 0) {
                     engine.input().TouchDown(1, {300, 900});
                     engine.input().TouchDown(2, {500, 900});
                     // The touches need a frame of their own before they move, so that the pinch
                     // has a starting distance.
                     engine.Step();
                 }
                 const double spread = std::array{150.0, 250.0, 450.0}[size_t(i)];
                 engine.input().TouchMove(1, {400 - spread, 900});
                 engine.input().TouchMove(2, {600 + spread, 900});
             },
             [&] {
                 // The fingers lift where the last move left them, 400 - 450 = -50 and 600 + 450 =
                 // 1050, so lifting changes neither scale nor position.
                 engine.input().TouchUp(1, {-50, 900});
                 engine.input().TouchUp(2, {1050, 900});
             }},
            {"wheel", [&](int i) { engine.input().Scroll({0, i == 2 ? 2.0 : 1.0}); }, [] {}},
        };
        for (const Hand &hand : hands) {
            SCOPED_TRACE(hand.name);
            // Opened afresh so that the second hand does not start from the scale the first one
            // left.
            Open(Data(file));
            auto *bg = GameObject::FindWithTag("Background")->GetComponent<BackgroundController>();
            const auto atOne = DrawnLines(Lines());
            // While the hand is at work the last drawing is shown scaled: the lines keep theirs.
            for (int i = 0; i < 3; ++i) {
                hand.step(i);
                engine.Step();
                EXPECT_TRUE(bg->linesAwaitRedraw());
                EXPECT_EQ(DrawnLines(Lines()), atOne);
            }
            EXPECT_FLOAT_EQ(common()->config().DisplayScale, 1.4f);
            hand.rest();
            // Turns the rest time into frames at 60 a second and adds four, which leaves room for
            // the redraw itself.
            Frames(int(BackgroundController::kWheelRest * 60) + 4);
            EXPECT_FALSE(bg->linesAwaitRedraw());
            EXPECT_EQ(DrawnLines(Lines()), direct);
            // The maps alone would not show a doubled line, as both copies share one key.
            EXPECT_EQ(Lines().size(), direct.size());
            // Nodes, lines and canvas alike, where the second finger's pan began.
            bg->UpdateBackgroundPosition({0, 0});
            EXPECT_EQ(worldShot(), directShot);
        }
    }
}
