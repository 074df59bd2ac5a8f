/*
 * Checks the pure geometry behind the lines, on plain points and boxes with no engine or scene:
 * where a line's end leaves the nodes that cover it, how arrow heads turn, the right-angled tree
 * paths, the group frames and the stroke widths. Most tests run a table of worked cases. The end
 * search is also compared with a plain walk written here, over many generated layouts. The y axis
 * points up, so a QRectF's top() is its lowest side and bottom() its highest.
 */
#include "editor/lines/LineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace relmap;
using namespace relmap::LineControler::LineGeometry;

namespace {

// A box of this size centred on c.
QRectF Box(QPointF c, qreal w, qreal h)
{
    // QRectF takes the corner with the smallest x and y, so Box({0, 0}, 100, 100) spans -50 to 50
    // both ways.
    return {c.x() - w / 2, c.y() - h / 2, w, h};
}

void ExpectNear(QPointF got, QPointF want)
{
    EXPECT_NEAR(got.x(), want.x(), 1e-3);
    EXPECT_NEAR(got.y(), want.y(), 1e-3);
}

TEST(LineEndSearch, WalksOutOfEveryNodeThatCoversTheEnd)
{
    struct Case
    {
        const char *what;
        QPointF s, e;
        // Side of the square tested round each point, used as both width and height; 0 tests the
        // bare point.
        float probe;
        std::vector<QRectF> boxes;
        QPointF want;
    };
    // The end moves in steps of 1/200 of the line, here 1 unit for a line of 200, and touching an
    // edge still counts as covered. From the centre, 50 is on the edge and 51 is the first free
    // point. A probe of 34 adds its half side: 50 + 17 = 67 still touches, 68 is free.
    const QRectF home = Box({0, 0}, 100, 100);
    const std::vector<Case> cases = {
        {"nothing to avoid", {0, 0}, {200, 0}, 0, {}, {0, 0}},
        {"point leaves its own node past the edge", {0, 0}, {200, 0}, 0, {home}, {51, 0}},
        {"an arrow head needs its half side more", {0, 0}, {200, 0}, 34, {home}, {68, 0}},
        {"diagonal", {0, 0}, {200, 200}, 0, {home}, {51, 51}},
        {"a node lying over the start is walked past too",
         {0, 0},
         {200, 0},
         0,
         {home, Box({90, 0}, 100, 40)},
         {141, 0}},
        {"a node further along the line does not matter",
         {0, 0},
         {200, 0},
         0,
         {home, Box({150, 0}, 40, 40)},
         {51, 0}},
        {"the other direction", {0, 0}, {-200, 0}, 0, {home}, {-51, 0}},
        {"all covered: 199/200 of the way", {0, 0}, {200, 0}, 0, {Box({0, 0}, 1000, 1000)}, {199, 0}},
        // Only the probe's corners are tested: a node smaller than the probe inside it is not hit.
        {"node inside the probe", {0, 0}, {200, 0}, 34, {Box({0, 0}, 10, 10)}, {0, 0}},
        {"zero length line inside a node", {5, 5}, {5, 5}, 0, {home}, {5, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(getNotOrverlapPositon(c.s, c.e, c.probe, c.probe, c.boxes), c.want);
    }
}

// The walk one step at a time, every box looked at: the search skips steps, never the answer.
QPointF StepByStep(QPointF s, QPointF e, float side, const std::vector<QRectF> &boxes)
{
    // The step is worked out in float because the result is compared with the search for equality,
    // where a walk in double could end on slightly different coordinates.
    const float sx = float(s.x()), sy = float(s.y());
    const float dx = (float(e.x()) - sx) / float(kEndSteps), dy = (float(e.y()) - sy) / float(kEndSteps);
    QPointF c = s;
    // Step 0 is the start itself, so a free start is returned unmoved. The far end e is not
    // tested; the last point tried is one step short of it.
    for (int i = 0; i < kEndSteps; ++i) {
        // Computed from i each time instead of adding up steps, so rounding errors do not build up
        // along the walk.
        c = QPointF(dx * float(i) + sx, dy * float(i) + sy);
        if (!isOverlapObject(boxes, QRectF(c.x() - side / 2.0, c.y() - side / 2.0, side, side)))
            return c;
    }
    return c;
}

TEST(LineEndSearch, EndsExactlyWhereTheWalkOfEveryStepEnds)
{
    // The fixed seed repeats the same layouts on each run, so the round number in a failure leads
    // back to its case.
    std::mt19937 random(20);
    auto coord = [&](double span) { return std::uniform_real_distribution<double>(-span, span)(random); };
    for (int round = 0; round < 3000; ++round) {
        // Nodes piled round the start, touching and overlapping, some exactly on a step.
        std::vector<QRectF> boxes;
        const int count = 1 + int(random() % 12);
        for (int b = 0; b < count; ++b)
            boxes.push_back(Box(round % 3 == 0 ? QPointF(std::round(coord(150)), std::round(coord(150)))
                                               : QPointF(coord(300), coord(300)),
                                10 + std::abs(coord(200)), 10 + std::abs(coord(200))));
        // The rounds mix special cases by their remainders: every fifth starts at the origin,
        // every seventh has a vertical line, whose x step is 0, and odd rounds test a point while
        // even ones test an arrow head.
        const QPointF s = round % 5 == 0 ? QPointF(0, 0) : QPointF(coord(100), coord(100));
        const QPointF e = round % 7 == 0 ? QPointF(s.x(), coord(600)) : QPointF(coord(600), coord(600));
        const float side = round % 2 ? 0 : 34;
        SCOPED_TRACE(round);
        EXPECT_EQ(getNotOrverlapPositon(s, e, side, side, boxes), StepByStep(s, e, side, boxes));
    }
}

TEST(LineEndSearch, CornersOnTheEdgeOfANodeOverlapIt)
{
    // The box spans -50 to 50. The first probe is its very corner, the second has its corner (40,
    // -40) inside, and the third begins 0.01 past the right edge. An empty list overlaps nothing.
    const std::vector<QRectF> boxes = {Box({0, 0}, 100, 100)};
    EXPECT_TRUE(isOverlapObject(boxes, QRectF(50, 50, 0, 0)));
    EXPECT_TRUE(isOverlapObject(boxes, QRectF(40, -80, 20, 40)));
    EXPECT_FALSE(isOverlapObject(boxes, QRectF(50.01, 0, 10, 10)));
    EXPECT_FALSE(isOverlapObject({}, QRectF(0, 0, 10, 10)));
}

TEST(ArrowHeads, ShownPerArrowTypeAndTurnedAlongTheLine)
{
    // A value outside the enumeration, such as 9, shows no head at either end.
    const std::pair<ArrowType, std::pair<bool, bool>> shown[] = {
        {ArrowType::Nothing, {false, false}}, {ArrowType::StartArrow, {true, false}},
        {ArrowType::EndArrow, {false, true}}, {ArrowType::BothArrow, {true, true}},
        {ArrowType(9), {false, false}},
    };
    for (const auto &[type, want] : shown)
        EXPECT_EQ(isDsipArrow(type), want) << int(type);

    // Angles run counter-clockwise from the positive x axis, and directions with a negative y give
    // negative angles: (-3, -3) is -135, not 225.
    const std::pair<QPointF, float> turns[] = {
        {{10, 0}, 0}, {{0, 10}, 90}, {{-10, 0}, 180}, {{0, -10}, -90}, {{10, 10}, 45}, {{-3, -3}, -135},
    };
    for (const auto &[to, degrees] : turns)
        EXPECT_NEAR(getDegree({0, 0}, to), degrees, 1e-3) << to.x() << "," << to.y();
}

TEST(TreeLines, RightAnglePathOutOfBothNodes)
{
    struct Case
    {
        const char *what;
        QPointF s, e;
        std::vector<QRectF> boxes;
        QPolygonF want;
    };
    // The path turns at the middle height, and each end then walks out of its node towards its own
    // corner. For the parent at 300 the corner is at 150, so a step is 150 / 200 = 0.75; 67 steps
    // make 50.25, the first distance beyond the half height of 50. Spouses at one height have no
    // distance to their corners, so their ends stay at the centres.
    const std::vector<Case> cases = {
        {"parent above child",
         {0, 300},
         {100, 0},
         {Box({0, 300}, 100, 100), Box({100, 0}, 100, 100)},
         QPolygonF({{0, 249.75}, {0, 150}, {100, 150}, {100, 50.25}})},
        {"spouses side by side at one height",
         {-200, 0},
         {200, 0},
         {Box({-200, 0}, 100, 100), Box({200, 0}, 100, 100)},
         QPolygonF({{-200, 0}, {-200, 0}, {200, 0}, {200, 0}})},
        {"4 apart: one run at the middle height",
         {-200, 4},
         {200, 0},
         {},
         QPolygonF({{-200, 2}, {-200, 2}, {200, 2}, {200, 2}})},
        {"6 apart: a right angle",
         {-200, 6},
         {200, 0},
         {},
         QPolygonF({{-200, 6}, {-200, 3}, {200, 3}, {200, 0}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QPolygonF got = CornerPath(c.s, c.e, 0, 0, c.boxes);
        // The points must agree in number before they are read by index, hence the assertion that
        // stops the test.
        ASSERT_EQ(got.size(), c.want.size());
        for (int i = 0; i < got.size(); ++i)
            ExpectNear(got[i], c.want[i]);
    }
}

TEST(GroupFrames, SurroundMembersOfDifferentSizesWithRoomForTheLabel)
{
    // Together the members span x from -50 to 400 and y from -250 to 25. The leading margin goes
    // to the left and upper sides, the trailing one to the right and lower sides. At scale 1 with
    // imageOnly they are 90 and 40, giving -50 - 90 = -140 on the left and 25 + 90 = 115 on top;
    // at scale 0.5 both are halved.
    const std::vector<QRectF> members = {Box({0, 0}, 100, 50), Box({300, -200}, 200, 100),
                                         Box({100, 0}, 10, 10)};
    struct Case
    {
        float displayScale;
        bool imageOnly;
        QRectF want; // left, lowest y, right, highest y
    };
    const Case cases[] = {
        {1, false, QRectF(QPointF(-90, -290), QPointF(440, 65))},
        {1, true, QRectF(QPointF(-140, -290), QPointF(440, 115))},
        {0.5f, true, QRectF(QPointF(-95, -270), QPointF(420, 70))},
    };
    for (const Case &c : cases) {
        const auto [lead, trail] = GroupMargins(c.displayScale, c.imageOnly);
        EXPECT_EQ(GroupFrame(members, lead, trail), c.want) << c.displayScale << c.imageOnly;
    }
    EXPECT_TRUE(GroupFrame({}, 40, 40).isNull());

    // The closed path has five points. It starts and ends at the upper left and goes on to the
    // upper right, so points 0 and 1 are the two upper corners.
    const QPolygonF square = SquarePath(QRectF(QPointF(-90, -290), QPointF(440, 65)));
    EXPECT_EQ(square, QPolygonF({{-90, 65}, {440, 65}, {440, -290}, {-90, -290}, {-90, 65}}));
}

TEST(Strokes, DashedLinesAreFiveTimesWiderWithOneTilePerWidth)
{
    struct Case
    {
        LineType type;
        int width;
        float displayScale;
        Stroke want;
    };
    // The base width is twice the line's width times the display scale. A dashed line of width 2
    // at scale 1 is 2 * 2 * 5 = 20 wide, with a texture scale of 1/20. Width 0 keeps a texture
    // scale of 1, as there is nothing to divide by.
    const Case cases[] = {
        {LineType::Straight, 2, 1, {4, 1, false}},       {LineType::DashLine, 2, 1, {20, 1.0f / 20, true}},
        {LineType::DashLine2, 1, 0.5f, {5, 0.2f, true}}, {LineType::Straight, 3, 2, {12, 1, false}},
        {LineType::DashLine, 0, 1, {0, 1, true}},
    };
    for (const Case &c : cases) {
        const Stroke s = StrokeFor(IsDashed(c.type), BaseWidth(c.width, c.displayScale));
        EXPECT_FLOAT_EQ(s.width, c.want.width) << int(c.type) << " " << c.width;
        EXPECT_FLOAT_EQ(s.textureScaleX, c.want.textureScaleX) << int(c.type) << " " << c.width;
        EXPECT_EQ(s.dashed, c.want.dashed);
    }
}

} // namespace
