/*
 * Draws relation, family tree and group lines through their refresh controllers and checks the
 * line objects that come out: count, path, look, arrow heads and fill. A test places nodes with
 * the fixture's Add helpers, edits their records, then either refreshes one node or calls
 * RedrawAll. The choice matters, since a plain refresh reuses a line found by its ids, while
 * RedrawAll destroys the lines first and so gets new objects. Results are read back through
 * Lines() or findLine, with paths compared in world units. The bool parameter decides whether
 * lookups get an index or a null pointer.
 */
#include "LineFixture.h"

#include "editor/lines/LineGeometry.h"
#include "editor/lines/LineIndex.h"
#include "engine/ImageRenderer.h"

using namespace relmap;
using namespace relmap::LineControler;

namespace {

// The size check must come first and be fatal, because the loop indexes want by got's size. A
// fatal failure only leaves this helper; the calling test carries on.
void ExpectPath(const QPolygonF &got, const QPolygonF &want)
{
    ASSERT_EQ(got.size(), want.size()) << "points";
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x(), want[i].x(), 1e-3) << "point " << i;
        EXPECT_NEAR(got[i].y(), want[i].y(), 1e-3) << "point " << i;
    }
}

// Points in world units, whatever the lines area's zoom and pan.
QPolygonF WorldPath(GameObject *line)
{
    // The renderer keeps its points in the line's own space, so mapping them through localToWorld
    // takes in the transforms of the line and its parents.
    return line->localToWorld().map(LineHelper::renderer(line)->positions());
}

// Every case runs with the lines looked up by scanning them all and through the index.
class LineObjects : public LineFixture, public testing::WithParamInterface<bool>
{
protected:
    // Belongs to the test instance, so each case starts with a fresh index. In the scan runs it
    // exists but is never handed out.
    LineIndex index;
    // Null stands for the scanning lookup, so the same test body covers both ways.
    LineIndex *lineIndex() override { return GetParam() ? &index : nullptr; }

    // Rebuilds the lines from the current records. Persons come first, then relations, then
    // groups, and a line whose record has lost its ids does not come back.
    void RedrawAll()
    {
        // Destroyed lines are no longer found by the lookups, even before they are freed, so the
        // refreshes below cannot pick them up again with their old look.
        for (GameObject *line : Lines())
            line->Destroy();
        for (GameObject *p : personNodes())
            LinePersonController::RefreshLinesPerson(*this, lines, p, true);
        for (GameObject *r : relationNodes())
            LineRelationController::RefreshLinesRelation(*this, lines, r);
        // The map is keyed by const node pointers while the refresh takes a mutable one, hence the
        // cast.
        for (auto &[node, g] : groups)
            LineGroupController::RefreshLinesGroup(*this, lines, const_cast<GameObject *>(node));
    }
};

TEST_P(LineObjects, RelationArrowHeadsPerEndTurnedScaledAndColoured)
{
    struct Case
    {
        // Selects the source of the heads: false takes the relation's own arrow type, true takes
        // the one stored with the person. The two differ in each row, so reading the wrong one
        // gives other heads than expected.
        bool isEach;
        ArrowType relationArrow, endArrow;
        bool start, end;
    };
    const Case cases[] = {
        {false, ArrowType::Nothing, ArrowType::BothArrow, false, false},
        {false, ArrowType::StartArrow, ArrowType::Nothing, true, false},
        {false, ArrowType::EndArrow, ArrowType::StartArrow, false, true},
        {false, ArrowType::BothArrow, ArrowType::Nothing, true, true},
        {true, ArrowType::BothArrow, ArrowType::EndArrow, false, true},
        {true, ArrowType::Nothing, ArrowType::StartArrow, true, false},
    };
    cfg.DisplayScale = 1;
    AddPerson("p", {400, 0});
    GameObject *rel = AddRelation("r", {0, 0}, {{"p", ArrowType::Nothing}});
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.isEach << int(c.relationArrow) << int(c.endArrow));
        Relation &r = relations[rel];
        r.IsEachArrow = c.isEach;
        r.ArrowType = c.relationArrow;
        r.Persons[0].ArrowType = c.endArrow;
        LineRelationController::RefreshLinesRelation(*this, lines, rel);
        // The refreshes in this loop have no redraw between them, so one line object serves the
        // six cases and must switch its heads both on and off.
        ASSERT_EQ(Lines().size(), 1u);
        GameObject *line = Lines().front();
        GameObject *start = line->Find("StartArrow");
        GameObject *end = line->Find("EndArrow");
        EXPECT_EQ(start->activeSelf(), c.start);
        EXPECT_EQ(end->activeSelf(), c.end);
        const QPolygonF path = WorldPath(line);
        ASSERT_EQ(path.size(), 2);
        // Each shown head sits on its end, clear of every node by the 34 box, pointing out of the line.
        for (auto [arrow, at, shown, degrees] :
             {std::tuple{start, path[0], c.start, 0.0}, {end, path[1], c.end, 180.0}}) {
            // A shown head is tested as a square reaching 17 to each side of the line's end; a
            // hidden one shrinks to the bare end point.
            const float side = shown ? 34 : 0;
            EXPECT_FALSE(LineGeometry::isOverlapObject(
                avoidBoxes(lines).boxes(), QRectF(at - QPointF(side / 2, side / 2), QSizeF(side, side))));
            if (!shown)
                continue;
            // The head is a child of the line, so the world point has to go back through the
            // line's inverse transform before it can be compared.
            EXPECT_EQ(arrow->localPosition(), line->localToWorld().inverted().map(at));
            // The line runs to the right, from the label at x 0 to the person at 400. The start
            // head therefore needs no turn and the end head half a turn, where 180 and -180 mean
            // the same.
            EXPECT_NEAR(std::abs(arrow->localRotation()), degrees, 1e-3);
            EXPECT_EQ(arrow->localScale(), QPointF(15, 15));
            EXPECT_EQ(arrow->GetComponent<ImageRenderer>()->color(), r.LineColor);
        }
    }
    // Only the end head: the start is a point walked out of the label, the end stops at the head's centre.
    relations[rel] = relations[rel];
    relations[rel].IsEachArrow = false;
    relations[rel].ArrowType = ArrowType::EndArrow;
    LineRelationController::RefreshLinesRelation(*this, lines, rel);
    // A 34 box centred on 331.98 reaches to 348.98, just short of where a line without a head
    // ends, at 349.88 in the next test.
    ExpectPath(WorldPath(Lines().front()), QPolygonF({{42, 0}, {331.98, 0}}));
}

TEST_P(LineObjects, LinesDrawInWorldUnitsUnderAZoomedAndPannedArea)
{
    // With this zoom and pan, world x 42 lies at (42 - 100) / 0.5 = -116 in the area's space, and
    // world y 0 at (0 + 30) / 0.5 = 60. Points stored without that conversion would miss the
    // expected path.
    lines->SetLocalScale({0.5, 0.5});
    lines->SetLocalPosition({100, -30});
    AddPerson("p", {400, 0});
    GameObject *rel = AddRelation("r", {0, 0}, {{"p", ArrowType::Nothing}});
    LineRelationController::RefreshLinesRelation(*this, lines, rel);
    ExpectPath(WorldPath(Lines().front()), QPolygonF({{42, 0}, {349.88, 0}}));
}

TEST_P(LineObjects, DashesPerLineTypeAndAnExistingLineKeepsItsLook)
{
    struct Case
    {
        LineType type;
        const char *name;
        const LineMaterial *material;
        float width;
    };
    const LineAssets &a = LineAssets::Default();
    const Case cases[] = {
        {LineType::Straight, "LineStraight", &a.lineDefault, 4},
        {LineType::DashLine, "LineDashRender", &a.lineDash1, 20},
        {LineType::DashLine2, "LineDashRender", &a.lineDash2, 20},
    };
    AddPerson("p", {400, 0});
    GameObject *rel = AddRelation("r", {0, 0}, {{"p", ArrowType::Nothing}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        relations[rel].LineType = c.type;
        // The full redraw is needed for the new type to show, because an existing line keeps the
        // look it was made with.
        RedrawAll();
        // Runs a frame so that the line destroyed for this case is freed before the next one.
        engine.Step();
        ASSERT_EQ(Lines().size(), 1u);
        GameObject *line = Lines().front();
        EXPECT_EQ(line->name(), c.name);
        EXPECT_EQ(line->tag(), "Line");
        const LineRenderer *r = Ren(line);
        EXPECT_EQ(r->material().texture, c.material->texture);
        EXPECT_EQ(r->startWidth(), c.width);
        EXPECT_EQ(r->endWidth(), c.width);
        EXPECT_EQ(r->startColor(), relations[rel].LineColor);
        EXPECT_EQ(r->numCornerVertices(), 5);
        const bool dashed = c.type != LineType::Straight;
        // Comparing two bools checks both directions: dashed lines tile their texture and the
        // solid one must not.
        EXPECT_EQ(r->textureMode() == LineRenderer::TextureMode::Tile, dashed);
        if (dashed) {
            EXPECT_EQ(r->material().name, "LineDashRenderMaterial");
            // The texture scale is one over the line width, 1 / 20 = 0.05.
            EXPECT_FLOAT_EQ(float(r->material().mainTextureScale.x()), 1.0f / 20);
        }
        EXPECT_EQ(Rec(line)->lineType, c.type);
    }
    // Drawn again without the full redraw, the dashed object stays dashed though the record says solid.
    relations[rel].LineType = LineType::Straight;
    // The refresh finds the line by its relation and person ids and redraws it in place, so width
    // 20 stays instead of the 4 of a solid line.
    LineRelationController::RefreshLinesRelation(*this, lines, rel);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines().front()->name(), "LineDashRender");
    EXPECT_EQ(Ren(Lines().front())->startWidth(), 20);
}

TEST_P(LineObjects, FamilyTreeWithSpouseAndBothParents)
{
    cfg.TreeLineWidth = 3;
    cfg.TreeLineColor = {0, 0.5f, 0, 1};
    GameObject *father = AddPerson("f", {-200, 400});
    GameObject *mother = AddPerson("m", {200, 400});
    GameObject *child = AddPerson("c", {0, 0});
    P(father).SpouseID = "m";
    P(mother).SpouseID = "f";
    P(child).FatherID = "f";
    P(child).MotherID = "m";
    RedrawAll();
    // Both spouses are refreshed and each names the other. The second refresh has to find the line
    // of the first, or there would be three lines with the child's.
    ASSERT_EQ(Lines().size(), 2u) << "the spouses share one line";
    // The ids are the person, the spouse, the father and the mother; those not part of the wanted
    // line stay empty. A spouse pair is found in either order.
    GameObject *spouse = LinePersonController::findLine(lines, "m", "f", "", "", lineIndex());
    ASSERT_TRUE(spouse);
    EXPECT_EQ(spouse, LinePersonController::findLine(lines, "f", "m", "", "", lineIndex()));
    // One run at the common height, from the spouse with the lower id whoever draws it last.
    ExpectPath(WorldPath(spouse), QPolygonF({{-200, 400}, {-200, 400}, {200, 400}, {200, 400}}));
    GameObject *parents = LinePersonController::findLine(lines, "c", "", "f", "m");
    // The start is x (-200 + 200) / 2 = 0 and the turn is at half height, (400 + 0) / 2 = 200. The
    // two turning points coincide because the child is straight below the start.
    ASSERT_TRUE(parents);
    // From halfway between the parents, down and out of the child's top.
    ExpectPath(WorldPath(parents), QPolygonF({{0, 400}, {0, 200}, {0, 200}, {0, 51}}));
    // A solid tree line is drawn twice as wide as the setting, 2 * 3 = 6.
    EXPECT_EQ(Ren(parents)->startWidth(), 6);
    EXPECT_EQ(Ren(parents)->startColor(), cfg.TreeLineColor);
    EXPECT_FALSE(parents->Find("StartArrow")->activeSelf());
    EXPECT_FALSE(parents->Find("EndArrow")->activeSelf());

    // Only the mother: the line starts at her, out of her bottom.
    P(child).FatherID.clear();
    // The parents' ids are part of what identifies the line, so without the father this is a
    // different line, and the one from both parents has to be cleared away.
    RedrawAll();
    GameObject *fromMother = LinePersonController::findLine(lines, "c", "", "", "m");
    ASSERT_TRUE(fromMother);
    // With a single parent the line leaves 51 below her centre, 400 - 51 = 349, and the turning
    // points at height 200 now lie apart, at x 200 and 0.
    ExpectPath(WorldPath(fromMother), QPolygonF({{200, 349}, {200, 200}, {0, 200}, {0, 51}}));
    // A spouse without a node gets its line object but nothing drawn.
    P(child).SpouseID = "gone";
    RedrawAll();
    GameObject *lonely = LinePersonController::findLine(lines, "c", "gone", "", "");
    ASSERT_TRUE(lonely);
    // The renderer has no points at all. A relation differs here: an end without a node gets no
    // line object.
    EXPECT_EQ(Ren(lonely)->positionCount(), 0);
}

TEST_P(LineObjects, TreeTypeOfTheSettingsPicksTheLook)
{
    cfg.TreeLineType = LineType::DashLine;
    cfg.TreeLineWidth = 2;
    GameObject *a = AddPerson("a", {0, 300});
    AddPerson("b", {0, 0});
    // Persons are kept in the order they were added, so entry 1 is "b".
    P(personOrder[1]).FatherID = "a";
    RedrawAll();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines().front()->name(), "LineDashRender");
    // The dashed look brings its own width of 20; the setting of 2 has no effect on it.
    EXPECT_EQ(Ren(Lines().front())->startWidth(), 20);
    (void)a;
}

TEST_P(LineObjects, RelationEndsWithoutANodeAreLeftOut)
{
    AddPerson("p1", {300, 0});
    AddPerson("p3", {0, 300});
    // The missing node sits in the middle on purpose: it must be skipped without ending the walk,
    // or "p3" would get no line.
    AddRelation("r", {0, 0}, {{"p1", {}}, {"deleted", {}}, {"p3", {}}});
    AddRelation("empty", {500, 500}, {});
    RedrawAll();
    std::vector<QString> ends;
    for (GameObject *line : Lines())
        ends.push_back(Rec(line)->personID);
    EXPECT_EQ(ends, (std::vector<QString>{"p1", "p3"}));
    // A null relation is accepted and leaves the existing lines as they are.
    LineRelationController::RefreshLinesRelation(*this, lines, nullptr);
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_P(LineObjects, GroupFrameRoundMembersWithLabelRoomAndHalfAlphaFill)
{
    AddPerson("p1", {0, 0}, {100, 100});
    AddPerson("p2", {300, -200}, {200, 60});
    // The first member covers x -50..50 and y -50..50, the second x 200..400 and y -230..-170. The
    // id without a node adds nothing to the frame.
    GameObject *group = AddGroup("g", {"p1", "p2", "gone"});
    Group &g = groups[group];
    g.DisplayType = GroupDisplayType::ImageOnly;
    g.GroupBackColor = {0.2f, 0.4f, 0.6f, 0.8f};
    g.LineColor = {0, 0, 1, 1};
    LineGroupController::RefreshLinesGroup(*this, lines, group);
    ASSERT_EQ(Lines().size(), 1u);
    GameObject *frame = Lines().front();
    // Members span x -50..400, y -230..50; left and top margins 90, right and bottom 40.
    ExpectPath(WorldPath(frame),
               QPolygonF({{-140, 140}, {440, 140}, {440, -270}, {-140, -270}, {-140, 140}}));
    // The refresh also moves the group's node, to the frame's upper left corner.
    EXPECT_EQ(group->position(), QPointF(-140, 140));
    const auto *fill = frame->GetComponent<ImageRenderer>();
    ASSERT_TRUE(fill);
    // The fill takes half of the group's alpha, 0.8 / 2 = 0.4, while the outline below keeps its
    // colour unchanged.
    EXPECT_FLOAT_EQ(fill->color().a, 0.4f);
    // World y points up, so the rectangle's top in Qt's sense is the lower edge, -270.
    EXPECT_EQ(frame->localToWorld().mapRect(frame->rect()), QRectF(QPointF(-140, -270), QPointF(440, 140)));
    EXPECT_EQ(Ren(frame)->startColor(), g.LineColor);
    EXPECT_EQ(Ren(frame)->startWidth(), 2);

    // A changed member list gets a frame of its own; the old one waits for the full redraw.
    g.personIDs = {"p1"};
    // The member list identifies the frame, so the lookup for the shorter list finds nothing and a
    // second frame is made.
    LineGroupController::RefreshLinesGroup(*this, lines, group);
    EXPECT_EQ(Lines().size(), 2u);
    RedrawAll();
    engine.Step();
    EXPECT_EQ(Lines().size(), 1u);
    // No members, no frame.
    g.personIDs.clear();
    RedrawAll();
    EXPECT_TRUE(Lines().empty());
}

// A frame reaching past the canvas's edge keeps its outline there, but its fill stops at the edge.
TEST_P(LineObjects, GroupFillStaysOnTheCanvas)
{
    // One canvas unit is 40 world units here: 27 * 40 = 1080 and 48 * 40 = 1920.
    cfg.CanvasSizeWidth = 27; // 1080 x 1920 on this screen: x -540..540
    cfg.CanvasSizeHeight = 48;
    AddPerson("in", {0, 0}, {100, 100});
    // This member covers x 850..950, wholly beyond the canvas edge at 540.
    AddPerson("out", {900, 0}, {100, 100});
    GameObject *group = AddGroup("g", {"in", "out"});
    LineGroupController::RefreshLinesGroup(*this, lines, group);
    ASSERT_EQ(Lines().size(), 1u);
    GameObject *frame = Lines().front();
    EXPECT_GT(WorldPath(frame).boundingRect().right(), 900) << "the outline round every member";
    const QRectF fill = frame->localToWorld().mapRect(frame->rect());
    EXPECT_EQ(fill.right(), 540);
    // Only the side past the edge is cut; on the left the fill still reaches beyond the member's
    // own edge at -50.
    EXPECT_LT(fill.left(), -50);
}

TEST_P(LineObjects, MovingAParentRedrawsTheChildAndRelationLines)
{
    GameObject *father = AddPerson("f", {-200, 400});
    AddPerson("m", {200, 400});
    GameObject *child = AddPerson("c", {0, 0});
    P(child).FatherID = "f";
    P(child).MotherID = "m";
    AddRelation("r", {-600, 400}, {{"f", {}}});
    RedrawAll();
    // Both pointers are kept over the moves below, which works only because a refresh redraws the
    // lines in place.
    GameObject *parents = LinePersonController::findLine(lines, "c", "", "f", "m");
    GameObject *rel = LineRelationController::findLine(lines, "r", "f");
    for (int frame = 1; frame <= 3; ++frame) {
        father->SetPosition({-200.0 - 100 * frame, 400});
        // Only the father is refreshed, yet the child's line and the relation's line must follow
        // him.
        LinePersonController::RefreshLinesPerson(*this, lines, father, true);
        engine.Step();
        SCOPED_TRACE(frame);
        // The line starts midway between the parents: in frame 1 the father is at -300, giving
        // (-300 + 200) / 2 = -50.
        EXPECT_NEAR(WorldPath(parents)[0].x(), -50.0 * frame, 1e-3);
        EXPECT_LT(WorldPath(rel)[1].x(), -200.0 - 100 * frame + 50);
        // The end stays between label and father. In frame 3 he is at -500, so it must lie between
        // -560 and -450.
        EXPECT_GT(WorldPath(rel)[1].x(), -600 + 40);
    }
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_P(LineObjects, LinesMadeOrFreedBehindTheIndexsBackAreSeen)
{
    AddPerson("p", {400, 0});
    GameObject *rel = AddRelation("r", {0, 0}, {{"p", ArrowType::Nothing}});
    LineRelationController::RefreshLinesRelation(*this, lines, rel);
    GameObject *drawn = LineRelationController::findLine(lines, "r", "p", lineIndex());
    ASSERT_TRUE(drawn);

    // Made without telling the index: found all the same.
    GameObject *other = LineHelper::MakeAndAdjustLineObject(lines, LineType::Straight, lineAssets());
    // The ids are written straight into the record after the object was made, so the index gets no
    // call about them.
    LineHelper::record(other)->UpdateLineRelation("r", "q", relations[rel], ArrowType::Nothing);
    EXPECT_EQ(LineRelationController::findLine(lines, "r", "q", lineIndex()), other);

    // Destroyed: not found from that moment, and gone from the index once freed.
    drawn->Destroy();
    // The object is only marked as destroyed here and still exists until the next step, so the
    // lookup has to pass over it.
    EXPECT_FALSE(LineRelationController::findLine(lines, "r", "p", lineIndex()));
    engine.Step();
    // From here on drawn points to a freed object, so the line is looked up by ids alone.
    EXPECT_FALSE(LineRelationController::findLine(lines, "r", "p", lineIndex()));
    if (GetParam()) {
        EXPECT_EQ(index.lines(), std::vector<GameObject *>{other});
    }
    LineRelationController::RefreshLinesRelation(*this, lines, rel);
    EXPECT_NE(LineRelationController::findLine(lines, "r", "p", lineIndex()), nullptr);
    // The new line to "p" joins the one to "q", which the refresh leaves alone although the
    // relation has no such person.
    EXPECT_EQ(Lines().size(), 2u);
}

// Bool() yields false and true, and the lambda turns them into readable test name suffixes.
INSTANTIATE_TEST_SUITE_P(ScanOrIndex, LineObjects, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &i) { return i.param ? "Index" : "Scan"; });

} // namespace
