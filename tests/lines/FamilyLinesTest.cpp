/*
 * Checks that the sibling lines of different families stay readable as separate drawings where
 * their stretches would overlap. Two tests use plain numbers: one for the lanes that SiblingLanes
 * hands out, one for how LineJoins tells from strokes and boxes which persons look joined. The
 * last test lays out two real families, refreshes the lines person by person and lets LineJoins
 * read back what was drawn, so it judges the picture and not the records.
 */
#include "tests/lines/LineFixture.h"

#include "editor/lines/LineJoins.h"
#include "editor/lines/SiblingLanes.h"

using namespace relmap;
using namespace relmap::LineControler;

namespace {

// "a b | c d": the persons of each drawing, for messages a reader can follow.
std::string Text(const std::vector<QStringList> &joined)
{
    QStringList parts;
    // A drawing that reaches no person still adds an empty part, so an empty group before A and D
    // reads " | A D".
    for (const QStringList &names : joined)
        parts.push_back(names.join(QChar(u' ')));
    return parts.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

TEST(SiblingLanes, OverlappingStretchesAtOneHeightTakeTheirOwnLanes)
{
    // Lanes are expected in input order: b (50 to 300) listed before a (0 to 100) gives {1, 0},
    // though a gets the lower lane. Among the four, d (130 to 200) meets b and c, but a ended at
    // 100, so lane 0 is free again.
    const struct
    {
        const char *name;
        std::vector<SiblingLanes::Stretch> stretches;
        std::vector<int> lanes;
    } cases[] = {
        {"apart", {{"a", 0, 0, 100}, {"b", 0, 200, 300}}, {0, 0}},
        {"nearer than the clearance", {{"a", 0, 0, 100}, {"b", 0, 110, 300}}, {0, 1}},
        {"overlapping", {{"b", 0, 50, 300}, {"a", 0, 0, 100}}, {1, 0}},
        {"three over one point, a fourth after the first", {{"a", 0, 0, 100}, {"b", 0, 50, 150}, {"c", 0, 90, 400}, {"d", 0, 130, 200}}, {0, 1, 2, 0}},
        {"other heights do not meet", {{"a", 0, 0, 100}, {"b", -300, 0, 100}}, {0, 0}},
        {"nearly the same height", {{"a", 0, 0, 100}, {"b", 1, 0, 100}}, {0, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SiblingLanes::Assign(c.stretches, 2, SiblingLanes::kClearance), c.lanes);
    }
    // A moved family takes the lowest lane the others leave free where they meet it.
    const std::vector<SiblingLanes::Stretch> others{{"a", 0, 0, 100}, {"b", 0, 200, 300}, {"c", 0, 50, 250}};
    // Matched to others by index: a and b share lane 0, c holds lane 1.
    const std::vector<int> lanes{0, 0, 1};
    EXPECT_EQ(SiblingLanes::FreeLane({"m", 0, 400, 500}, others, lanes, 2, 20), 0);
    // 90 to 120 meets a and c, which hold lanes 0 and 1; b starts 80 further on, beyond the
    // clearance of 20, so lane 2 is the lowest free one.
    EXPECT_EQ(SiblingLanes::FreeLane({"m", 0, 90, 120}, others, lanes, 2, 20), 2);
    EXPECT_EQ(SiblingLanes::FreeLane({"c", 0, 50, 250}, others, lanes, 2, 20), 1) << "its own old stretch is no other";
    // Lanes alternate around the middle, so three of them (0, 10, -10) stay within one step of it.
    EXPECT_EQ(SiblingLanes::Offset(0, 10), 0);
    EXPECT_EQ(SiblingLanes::Offset(1, 10), 10);
    EXPECT_EQ(SiblingLanes::Offset(2, 10), -10);
    EXPECT_EQ(SiblingLanes::Offset(3, 10), 20);
}

TEST(LineJoins, StrokesThatMeetReadAsOneAndCrossingsDoNot)
{
    const std::vector<std::pair<QString, QRectF>> persons{
        {"A", {0, 0, 10, 10}}, {"B", {100, 0, 10, 10}}, {"C", {0, -100, 10, 10}}, {"D", {100, -100, 10, 10}}};
    // In the overlap case both strokes cover 40 to 80 at height -50, and their far ends miss C and
    // D, so just A and B are joined. In the crossing case the second line touches no box, hence
    // the empty first group.
    const struct
    {
        const char *name;
        std::vector<QPolygonF> lines;
        const char *joined;
    } cases[] = {
        {"one line", {QPolygonF({{5, 0}, {5, -50}, {105, -50}, {105, -90}})}, "A D"},
        {"a T join", {QPolygonF({{10, 5}, {100, 5}}), QPolygonF({{55, 5}, {55, -50}, {5, -50}, {5, -90}})},
         "A B C"},
        {"two lines over the same stretch",
         {QPolygonF({{5, 0}, {5, -50}, {80, -50}, {80, -90}}), QPolygonF({{105, 0}, {105, -50}, {40, -50}, {40, -90}})},
         "A B"},
        {"a crossing",
         {QPolygonF({{5, 0}, {5, -50}, {105, -50}, {105, -90}}), QPolygonF({{50, 0}, {50, -90}})},
         " | A D"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(LineJoins::Joined(c.lines, persons, 3)), c.joined);
    }
}

namespace {

class FamilyLines : public LineFixture
{
protected:
    std::vector<QStringList> Joined()
    {
        // The points are local to each line object and must be mapped to world before they can be
        // compared with the body boxes.
        std::vector<QPolygonF> drawn;
        for (GameObject *line : Lines())
            if (Rec(line)->type == MyLineType::Person)
                drawn.push_back(line->localToWorld().map(Ren(line)->positions()));
        std::vector<std::pair<QString, QRectF>> boxes;
        for (GameObject *o : personOrder)
            boxes.push_back({P(o).ID, LineContext::BodyBox(o, nullptr)});
        return LineJoins::Joined(drawn, boxes, 4);
    }
};

} // namespace

// Two couples side by side whose children stand interleaved below them: drawn at one height, the two
// sibling lines would run over the same stretch and join all six persons.
TEST_F(FamilyLines, InterleavedFamiliesKeepTheirLinesApart)
{
    for (float zoom : {1.0f, 0.5f}) {
        SCOPED_TRACE(zoom);
        cfg.DisplayScale = zoom;
        auto at = [&](double x, double y) { return QPointF(x, y) * zoom; };
        const QSizeF size(100 * zoom, 100 * zoom);
        GameObject *w = AddPerson("w", at(0, 0), size);
        AddPerson("r", at(200, 0), size);
        GameObject *j = AddPerson("j", at(500, 0), size);
        AddPerson("z", at(700, 0), size);
        // Tom to peter spans 0 to 500 and anna to eva 250 to 750, so the sibling lines compete for
        // 250 to 500, or 125 to 250 at zoom 0.5.
        GameObject *tom = AddPerson("tom", at(0, -400), size), *anna = AddPerson("anna", at(250, -400), size);
        GameObject *peter = AddPerson("peter", at(500, -400), size), *eva = AddPerson("eva", at(750, -400), size);
        P(w).SpouseID = "r";
        P(j).SpouseID = "z";
        for (GameObject *child : {tom, peter}) {
            P(child).FatherID = "w";
            P(child).MotherID = "r";
        }
        for (GameObject *child : {anna, eva}) {
            P(child).FatherID = "j";
            P(child).MotherID = "z";
        }
        // Drawn after every parent and spouse is named, as a line drawn earlier would miss some of
        // them.
        for (GameObject *o : personOrder)
            LinePersonController::RefreshLinesPerson(*this, lines, o, true);
        EXPECT_EQ(Text(Joined()), "anna eva j z | peter r tom w");

        // The next zoom adds persons with the same ids, so objects, lines and both person lists
        // must be gone; the step lets the destroyed objects be freed first.
        for (GameObject *o : personOrder)
            o->Destroy();
        for (GameObject *line : Lines())
            line->Destroy();
        engine.Step();
        personOrder.clear();
        persons.clear();
    }
}
