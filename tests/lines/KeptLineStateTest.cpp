#include "tests/editor/EditorFixture.h"

#include "editor/BackgroundController.h"
#include "editor/DiagramEdits.h"
#include "editor/EditorLineDrawer.h"
#include "editor/GroupController.h"
#include "editor/RelationController.h"
#include "editor/lines/LineHelper.h"
#include "editor/lines/MyLine.h"
#include "engine/InputState.h"
#include "engine/LineRenderer.h"

#include <QFile>

#include <algorithm>
#include <map>

using namespace relmap;
using namespace relmap::LineControler;

namespace {

QString Data(const QString &name)
{
    QFile f(QStringLiteral(RELMAP_TEST_DATA "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

// What a line joins, as one text.
std::string Key(GameObject *line)
{
    const MyLine *r = LineHelper::record(line);
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(int(r->type))
        .arg(r->baseID, r->spouseID, r->fatherID, r->motherID, r->personID)
        .toStdString();
}

struct Drawn
{
    GameObject *line = nullptr;
    QPolygonF world;
    std::vector<QPointF> arrows; // world positions of the shown heads
};

class KeptLines : public EditorFixture
{
protected:
    EditorLineDrawer *drawer() { return dynamic_cast<EditorLineDrawer *>(common()->lineDrawer()); }
    GameObject *area() { return GameObject::FindWithTag("LinesArea"); }

    // Every line shown, in drawing order.
    std::vector<std::pair<std::string, Drawn>> InOrder()
    {
        std::vector<std::pair<std::string, Drawn>> out;
        for (GameObject *l : LineHelper::liveLines(area())) {
            Drawn d{l, l->localToWorld().map(LineHelper::renderer(l)->positions()), {}};
            for (const char *name : {"StartArrow", "EndArrow"})
                if (GameObject *a = l->Find(name); a->activeSelf())
                    d.arrows.push_back(a->position());
            out.emplace_back(Key(l), d);
        }
        return out;
    }
    std::map<std::string, Drawn> Snapshot()
    {
        std::map<std::string, Drawn> out;
        for (auto &[key, d] : InOrder())
            out[key] = d;
        return out;
    }
    void ExpectAgreesWithFullScan(const char *when)
    {
        EXPECT_EQ(drawer()->DifferenceFromFullScan().toStdString(), "") << when;
    }
};

TEST_F(KeptLines, KeptNodesBoxesAndLineIndexAgreeWithAFullScan)
{
    for (const char *file : {"correlation.json", "family-tree.json"}) {
        SCOPED_TRACE(file);
        Open(Data(file));
        ExpectAgreesWithFullScan("after opening");

        // Tap and drag the first person: the tap brings it to front, which reorders the nodes, and
        // the drag moves it; only the look-ups and its box are made again, nothing is taken anew.
        GameObject *node = common()->GetPersonObjects().front();
        ASSERT_NE(node->parent()->child(node->parent()->childCount() - 1), node);
        const int rebuilds = drawer()->rebuilds();
        const QPointF start = Screen(node->position());
        Tap(start);
        ASSERT_EQ(node->parent()->child(node->parent()->childCount() - 1), node);
        ExpectAgreesWithFullScan("after the tap brought the person to front");
        engine.input().MouseDown(0, start);
        engine.Step();
        ExpectAgreesWithFullScan("after the press");
        for (int frame = 1; frame <= 4; ++frame) {
            engine.input().MouseMove(start + QPointF(40 * frame, -25 * frame));
            engine.Step();
            ExpectAgreesWithFullScan("while dragging");
        }
        engine.input().MouseUp(0, start + QPointF(160, -100));
        engine.Step();
        EXPECT_EQ(drawer()->rebuilds(), rebuilds) << "a tap and a drag keep the node state";

        // Relations and groups brought to front, one at a time, then every node put in another order.
        std::vector<GameObject *> fronted;
        for (auto *r : common()->GetRelations())
            fronted.push_back(r->gameObject());
        for (auto *g : common()->GetGroups())
            fronted.push_back(g->gameObject());
        for (GameObject *o : fronted) {
            common()->BringToFront(o);
            engine.Step();
            ExpectAgreesWithFullScan("after a relation or group was brought to front");
        }
        std::vector<GameObject *> reversed = node->parent()->children();
        std::reverse(reversed.begin(), reversed.end());
        node->parent()->ReorderChildren(reversed);
        engine.Step();
        ExpectAgreesWithFullScan("after the nodes were reversed");
        EXPECT_EQ(drawer()->rebuilds(), rebuilds) << "a new order keeps the node state";

        // A node moved by something other than a drag is measured again on the next frame.
        common()->GetPersonObjects().back()->SetPosition({-700, -700});
        engine.Step();
        ExpectAgreesWithFullScan("after a move from outside");

        // A deleted person: hidden, lines redrawn in the same frame, freed at its end.
        common()->GetPersonObjects()[1]->Destroy();
        common()->RedrowLines();
        ExpectAgreesWithFullScan("after a deletion");
        engine.Step();
        ExpectAgreesWithFullScan("after the deleted node was freed");

        // A record edited, and a new node in the middle of a frame.
        if (auto relations = common()->GetRelations(); !relations.empty()) {
            Relation shorter = relations.front()->relation();
            shorter.Persons.removeLast();
            ASSERT_TRUE(common()->edits().ChangeRecord(shorter));
            ExpectAgreesWithFullScan("after a relation lost an end");
        }
        common()->createPersonObject({900, 900});
        ExpectAgreesWithFullScan("with a node made this frame");

        // The forced redraw of the whole diagram: old lines freed, new ones indexed.
        common()->isForceUpdate = true;
        Frames(3);
        ExpectAgreesWithFullScan("after a forced redraw");
        EXPECT_EQ(drawer()->lineIndex()->lines().size(), LineHelper::liveLines(area()).size());
    }
}

TEST_F(KeptLines, APanMovesTheLinesWhereAFullRedrawPutsThem)
{
    struct Case
    {
        const char *file;
        float zoom;
    };
    for (const Case c :
         {Case{"correlation.json", 1.0f}, Case{"correlation.json", 0.6f}, Case{"family-tree.json", 1.3f}}) {
        SCOPED_TRACE(testing::Message() << c.file << " at " << c.zoom);
        Open(Data(c.file));
        auto *bg = GameObject::FindWithTag("Background")->GetComponent<BackgroundController>();
        common()->config().DisplayScale = c.zoom;
        bg->UpdateBackground();
        Frames(2);
        const auto before = Snapshot();
        ASSERT_FALSE(before.empty());

        const QPointF from = Screen({100, 100});
        engine.input().MouseDown(1, from);
        engine.Step();
        for (int frame = 1; frame <= 3; ++frame) {
            engine.input().MouseMove(from + QPointF(70 * frame, 45 * frame));
            engine.Step();
        }
        engine.input().MouseUp(1, from + QPointF(210, 135));
        engine.Step();
        const auto panned = Snapshot();
        const QPointF moved = GameObject::FindWithTag("ObjectsArea")->position();
        ASSERT_GT(QLineF(QPointF(), moved).length(), 100);
        ASSERT_EQ(panned.size(), before.size());
        for (const auto &[key, d] : panned) {
            SCOPED_TRACE(key);
            EXPECT_EQ(d.line, before.at(key).line) << "a pan reuses every line";
            EXPECT_NEAR(d.world[0].x() - before.at(key).world[0].x(), moved.x(), 1e-3);
            EXPECT_NEAR(d.world[0].y() - before.at(key).world[0].y(), moved.y(), 1e-3);
        }

        // From no lines: a redraw that takes them back could keep a wrong line as it is.
        common()->destroyAllLine();
        common()->RedrowLines();
        engine.Step();
        const auto redrawn = Snapshot();
        ASSERT_EQ(redrawn.size(), panned.size());
        for (const auto &[key, d] : redrawn) {
            SCOPED_TRACE(key);
            const Drawn &p = panned.at(key);
            ASSERT_EQ(d.world.size(), p.world.size());
            for (int i = 0; i < d.world.size(); ++i) {
                EXPECT_DOUBLE_EQ(d.world[i].x(), p.world[i].x()) << "point " << i;
                EXPECT_DOUBLE_EQ(d.world[i].y(), p.world[i].y()) << "point " << i;
            }
            ASSERT_EQ(d.arrows.size(), p.arrows.size());
            for (size_t i = 0; i < d.arrows.size(); ++i) {
                EXPECT_DOUBLE_EQ(d.arrows[i].x(), p.arrows[i].x()) << "arrow " << i;
                EXPECT_DOUBLE_EQ(d.arrows[i].y(), p.arrows[i].y()) << "arrow " << i;
            }
        }
        for (GameObject *g : common()->GetGroupObjects()) {
            const auto frame = std::find_if(redrawn.begin(), redrawn.end(), [&](const auto &kv) {
                return LineHelper::record(kv.second.line)->baseID ==
                       g->GetComponent<GroupController>()->group().ID;
            });
            ASSERT_NE(frame, redrawn.end());
            EXPECT_NEAR(QLineF(g->position(), frame->second.world[0]).length(), 0, 1e-6)
                << "the label stays at the frame's corner";
        }
    }
}

} // namespace

namespace {

// A relation that names persons again and again, with its own arrow on every end, and a group of
// children whose every refresh also asks for the group's frame.
QString RepeatedEnds()
{
    QStringList persons, ends;
    for (int i = 0; i < 6; ++i)
        persons << QStringLiteral(R"({"ID":"p%1","ObjectScale":1,"FatherID":"%2","MotherID":"%3","x":%4,"y":%5})")
                       .arg(i)
                       .arg(i >= 2 ? "p0" : "")
                       .arg(i >= 2 ? "p1" : "")
                       .arg(-400 + 160 * i)
                       .arg(i >= 2 ? -300 : 300);
    for (int i = 0; i < 30; ++i)
        ends << QStringLiteral(R"({"PersonID":"p%1","ArrowType":%2})").arg(i % 5).arg(i % 4);
    return QStringLiteral(R"({"Config":{"Mode":1},"Persons":[%1],)"
                          R"("Relations":[{"ID":"r","ObjectScale":1,"IsEachArrow":true,"LineWidth":1,"Persons":[%2],"x":0,"y":40}],)"
                          R"("Groups":[{"ID":"g","ObjectScale":1,"LineWidth":1,"personIDs":["p2","p3","p4","p5","p2"]}]})")
        .arg(persons.join(','), ends.join(','));
}

} // namespace

// A full redraw draws each relation and group frame once, however often it is asked for; what it
// leaves must be what drawing every request, one after the other, leaves.
TEST_F(KeptLines, AFullRedrawDrawsRepeatedRequestsOnceWithTheSameResult)
{
    Open(RepeatedEnds());
    const auto redrawn = Snapshot();
    // One line per person named (the last of an end's repeats decides its arrow), one frame, and the
    // children's tree lines.
    EXPECT_EQ(std::count_if(redrawn.begin(), redrawn.end(),
                            [](const auto &e) { return LineHelper::record(e.second.line)->type == MyLineType::Relation; }),
              5);
    for (const auto &[key, d] : redrawn)
        if (const MyLine *r = LineHelper::record(d.line); r->type == MyLineType::Relation) {
            const int person = r->personID.mid(1).toInt();
            EXPECT_EQ(int(r->arrowType), (25 + person) % 4) << key;
        }

    // Every request again, outside a redraw: nothing is left out, nothing changes.
    GameObject *lines = area();
    LineDrawer *drawer = common()->lineDrawer();
    for (GameObject *o : common()->GetPersonObjects())
        drawer->RefreshLinesPerson(lines, o, true);
    for (GameObject *o : common()->GetRelationObjects())
        drawer->RefreshLinesRelation(lines, o, true);
    for (GameObject *o : common()->GetGroupObjects())
        drawer->RefreshLinesGroup(lines, o, true);
    const auto again = Snapshot();
    ASSERT_EQ(again.size(), redrawn.size());
    for (const auto &[key, d] : redrawn) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(again.count(key));
        EXPECT_EQ(again.at(key).line, d.line);
        EXPECT_EQ(again.at(key).world, d.world);
        EXPECT_EQ(again.at(key).arrows, d.arrows);
    }

    // After the redraw, a moved person's lines follow it again.
    GameObject *p4 = common()->GetPersonObjectByID("p4");
    p4->SetPosition(p4->position() + QPointF(0, -200));
    common()->RefreshLines(p4, true);
    for (const auto &[key, d] : Snapshot()) {
        const MyLine *r = LineHelper::record(d.line);
        if (r->type == MyLineType::Relation && r->personID == "p4") {
            EXPECT_NE(d.world, redrawn.at(key).world);
        }
    }
}

// A drag redraws only the relation and tree lines that the moved node can change; the others must be
// where a full redraw puts them, also when the node is moved into their way and out again (right
// above b, into the end walk of the line from b's parents, whose ends stay).
TEST_F(KeptLines, ADragLeavesEveryRelationLineWhereAFullRedrawPutsIt)
{
    Open(QStringLiteral(
        R"({"Persons":[{"ID":"a","ObjectScale":1,"x":-500,"y":350},)"
        R"({"ID":"b","ObjectScale":1,"x":450,"y":0,"FatherID":"f","MotherID":"m"},)"
        R"({"ID":"c","ObjectScale":1,"x":0,"y":600,"FatherID":"a","MotherID":"b"},)"
        R"({"ID":"d","ObjectScale":1,"x":-400,"y":-500},)"
        R"({"ID":"f","ObjectScale":1,"x":250,"y":700,"SpouseID":"m"},)"
        R"({"ID":"m","ObjectScale":1,"x":650,"y":700,"SpouseID":"f"}],)"
        R"("Relations":[{"ID":"r","ObjectScale":1,"ArrowType":3,"LineWidth":1,"x":0,"y":0,)"
        R"("Persons":[{"PersonID":"a"},{"PersonID":"b"},{"PersonID":"c"},{"PersonID":"d"}]}]})"));
    auto expectLikeAFullRedraw = [&](const char *when) {
        const auto dragged = Snapshot();
        common()->destroyAllLine();
        common()->RedrowLines();
        const auto redrawn = Snapshot();
        ASSERT_EQ(dragged.size(), redrawn.size()) << when;
        for (const auto &[key, d] : redrawn) {
            EXPECT_EQ(dragged.at(key).world, d.world) << when << " " << key;
            EXPECT_EQ(dragged.at(key).arrows, d.arrows) << when << " " << key;
        }
    };
    GameObject *a = common()->GetPersonObjectByID("a");
    const QPointF start = Screen(a->position());
    // Into the strip of the line to b, right beside the relation, then on past it and back out.
    const QPointF path[] = {Screen({150, 0}), Screen({300, 40}), Screen({450, 90}), Screen({-300, 300})};
    for (const QPointF &to : path) {
        const QPointF from = Screen(a->position());
        Tap(from);
        engine.input().MouseDown(0, from);
        engine.Step();
        for (int frame = 1; frame <= 4; ++frame) {
            engine.input().MouseMove(from + (to - from) * frame / 4);
            engine.Step();
        }
        engine.input().MouseUp(0, to);
        engine.Step();
        expectLikeAFullRedraw("after a drag");
    }
    EXPECT_NE(Screen(a->position()), start);
}

// A full redraw takes back the line objects drawn before instead of freeing and making thousands of
// them; what it leaves must be what a redraw from no lines draws, line by line and in drawing order,
// also when nodes went, looks changed or the zoom did.
TEST_F(KeptLines, AFullRedrawTakesBackItsLinesAndDrawsWhatOneFromNoLinesDraws)
{
    auto expectAsFromNoLines = [&](const char *when) {
        const auto reused = InOrder();
        common()->destroyAllLine();
        common()->RedrowLines();
        const auto fresh = InOrder();
        ASSERT_EQ(reused.size(), fresh.size()) << when;
        for (size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(reused[i].first, fresh[i].first) << when << " at " << i;
            EXPECT_EQ(reused[i].second.world, fresh[i].second.world) << when << " " << fresh[i].first;
            EXPECT_EQ(reused[i].second.arrows, fresh[i].second.arrows) << when << " " << fresh[i].first;
            EXPECT_EQ(LineHelper::isDashed(reused[i].second.line), LineHelper::isDashed(fresh[i].second.line))
                << when << " " << fresh[i].first;
        }
        engine.Step();
        ExpectAgreesWithFullScan(when);
    };
    for (const char *file : {"correlation.json", "family-tree.json"}) {
        SCOPED_TRACE(file);
        Open(Data(file));
        const auto before = InOrder();
        const int children = area()->childCount();
        common()->RedrowLines();
        engine.Step();
        const auto again = InOrder();
        ASSERT_EQ(again.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(again[i].second.line, before[i].second.line) << "kept " << before[i].first;
        EXPECT_EQ(area()->childCount(), children) << "nothing made or freed";
        ExpectAgreesWithFullScan("after a redraw of the same lines");

        // A person gone behind the records' back: its spouse still names it and keeps a line that
        // joins nothing, the child lines name one parent only.
        common()->GetPersonObjects()[1]->Destroy();
        common()->RedrowLines();
        expectAsFromNoLines("after a node went");

        common()->config().TreeLineType = LineType::DashLine;
        if (auto relations = common()->GetRelations(); !relations.empty()) {
            Relation dashed = relations.front()->relation();
            dashed.LineType = LineType::DashLine2;
            ASSERT_TRUE(common()->edits().ChangeRecord(dashed));
            Frames(3);
        }
        common()->RedrowLines();
        expectAsFromNoLines("after the looks changed");

        auto *bg = GameObject::FindWithTag("Background")->GetComponent<BackgroundController>();
        common()->config().DisplayScale = 0.7f;
        bg->UpdateBackground();
        Frames(2);
        expectAsFromNoLines("after a zoom");
    }
}

// A change names the fields it touched: only new ends or members take the kept node state anew,
// and whatever the change, the kept state agrees with a full scan after it.
TEST_F(KeptLines, OnlyChangedEndsOrMembersTakeTheNodeStateAnew)
{
    Open(Data("correlation.json"));
    Frames(4);
    DiagramEdits &edits = common()->edits();
    const QString relationId = edits.document().relations().front().record.ID;
    const QString groupId = edits.document().groups().front().record.ID;
    struct Step
    {
        const char *label;
        std::function<void()> change;
        bool anew;
    };
    auto relation = [&] { return std::get<Relation>(*edits.recordOf(NodeKind::Relation, relationId)); };
    auto group = [&] { return std::get<Group>(*edits.recordOf(NodeKind::Group, groupId)); };
    const Step steps[] = {
        {"a relation's name", [&] { Relation r = relation(); r.Name += "!"; edits.ChangeRecord(r); }, false},
        {"a relation's line", [&] { Relation r = relation(); r.LineWidth += 1; edits.ChangeRecord(r); }, false},
        {"a group's name", [&] { Group g = group(); g.Name += "!"; edits.ChangeRecord(g); }, false},
        {"a relation's ends", [&] { Relation r = relation(); r.Persons.removeLast(); edits.ChangeRecord(r); }, true},
        {"a group's members", [&] { Group g = group(); g.personIDs.removeLast(); edits.ChangeRecord(g); }, true},
    };
    for (const Step &s : steps) {
        const int rebuilds = drawer()->rebuilds();
        s.change();
        Frames(4);
        EXPECT_EQ(drawer()->rebuilds() > rebuilds, s.anew) << s.label;
        ExpectAgreesWithFullScan(s.label);
    }
}
