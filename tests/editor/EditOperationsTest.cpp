/*
 * Drives the editor's undoable operations, both directly and through simulated touches, and checks
 * that each step can be taken back and made again. Three views of the diagram are held against
 * each other: the text of the document, a text rebuilt from the scene's nodes, and the lines on
 * the canvas. EditOperations supplies these views, and RandomEdits feeds it a seeded mix of edits.
 * Line checks compare what the edits left behind with a full redraw, so they must read the lines
 * before they trigger that redraw.
 */
#include "tests/editor/EditorFixture.h"

#include "editor/DiagramEdits.h"
#include "editor/DiagramJson.h"
#include "editor/EditorLineDrawer.h"
#include "editor/GroupController.h"
#include "editor/RelationController.h"
#include "editor/lines/LineContext.h"
#include "editor/lines/LineHelper.h"
#include "editor/lines/MyLine.h"
#include "engine/InputState.h"
#include "engine/LineRenderer.h"

#include <QFile>

#include <map>
#include <random>

using namespace relmap;
using namespace relmap::LineControler;

namespace {

QString Data(const QString &name)
{
    QFile f(QStringLiteral(RELMAP_TEST_DATA "/../../lines/data/") + name);
    // EXPECT is used because a fatal gtest assertion cannot stand in a function that returns a
    // value. If the file does not open, the test is marked as failed and goes on with an empty
    // text.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

// What a line joins, and how it is drawn.
struct DrawnLine
{
    QPolygonF points;
    std::vector<QPointF> arrows;
    Color color;
    qreal width = 0;
    bool dashed = false;
    // Compares member by member. Points go through QPointF, whose equality is approximate, so tiny
    // rounding differences do not make two lines unequal; the width is compared exactly.
    bool operator==(const DrawnLine &) const = default;
};

class EditOperations : public EditorFixture
{
protected:
    DiagramEdits &edits() { return common()->edits(); }

    // Group labels follow their frames, which are drawn a few frames after an edit.
    QString SettledText()
    {
        Frames(6);
        return Text();
    }

    // Takes the text as it is at this moment, without running a frame. Use it right before and
    // after an edit, and SettledText where group labels must have caught up with their frames.
    QString Text()
    {
        QString text, error;
        EXPECT_TRUE(JsonHelper::ToJson(&text, &error)) << error.toStdString();
        return text;
    }

    // The document's text as the scene's nodes give it: the nodes must show exactly its records.
    QString SceneText()
    {
        QString text, error;
        // The pan of the objects area is passed along so that it can be taken out of the node
        // positions; otherwise a panned canvas would give a different text from the document's.
        const QPointF offset = GameObject::FindWithTag("ObjectsArea")->localPosition();
        EXPECT_TRUE(JsonHelper::SceneDocument(*common(), offset).ToText(&text, &error)) << error.toStdString();
        return text;
    }

    // Every line shown, in drawing order, by what it joins.
    std::vector<std::pair<std::string, DrawnLine>> Drawn()
    {
        std::vector<std::pair<std::string, DrawnLine>> out;
        for (GameObject *l : LineHelper::liveLines(GameObject::FindWithTag("LinesArea"))) {
            const MyLine *r = LineHelper::record(l);
            const LineRenderer *ren = LineHelper::renderer(l);
            DrawnLine d{ren->positions(), {}, ren->startColor(), ren->startWidth(), LineHelper::isDashed(l)};
            // An arrow object may exist but be switched off, so only active ones count as drawn.
            for (const char *name : {"StartArrow", "EndArrow"})
                if (GameObject *a = l->Find(name); a && a->activeSelf())
                    d.arrows.push_back(a->localPosition());
            // Unused IDs stay as empty fields, so the place in the key tells the role: type 1 with
            // base a and spouse b gives "1|a|b||||". The IDs go into one arg call, which fills its
            // places at once, so a percent sign inside an ID is not taken for a placeholder.
            const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                    .arg(int(r->type))
                                    .arg(r->baseID, r->spouseID, r->fatherID, r->motherID, r->personID,
                                         r->personIDs.join(','));
            out.emplace_back(key.toStdString(), d);
        }
        return out;
    }
    // A multimap, because several lines may join the same nodes and share a key. The drawing order
    // between different keys is lost here; Drawn keeps it.
    std::multimap<std::string, DrawnLine> Lines()
    {
        const auto drawn = Drawn();
        return {drawn.begin(), drawn.end()};
    }

    static std::string Describe(const DrawnLine &d)
    {
        std::string out = " [";
        for (QPointF p : d.points)
            out += "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
        out += "] arrows " + std::to_string(d.arrows.size()) + " w " + std::to_string(d.width) +
               (d.dashed ? " dashed" : "");
        return out;
    }

    // The lines the edits left agree with a redraw of every line, after that many frames: none, when
    // the edit's own batch drew them.
    void ExpectLinesAsAFullRedraw(const std::string &when, int frames = 3)
    {
        Frames(frames);
        // The drawer's comparison with a full scan exists for EditorLineDrawer alone; with another
        // drawer the checks below still run.
        if (auto *d = dynamic_cast<EditorLineDrawer *>(common()->lineDrawer())) {
            EXPECT_EQ(d->DifferenceFromFullScan().toStdString(), "") << when;
        }
        // Must be read before the redraw, which would replace the very lines under test.
        const auto touched = Lines();
        common()->RedrowLines();
        // That redraw took back the lines drawn before: one from no lines must draw the same lines
        // in the same order.
        const auto reused = Drawn();
        // Removing the lines first forces the next redraw to build new ones, so state left on a
        // reused line shows up as a difference between the two lists.
        common()->destroyAllLine();
        common()->RedrowLines();
        const auto fresh = Drawn();
        EXPECT_EQ(reused.size(), fresh.size()) << when;
        // The size check above does not stop the test, so the loop runs to the shorter length to
        // stay inside both lists.
        for (size_t i = 0; i < std::min(reused.size(), fresh.size()); ++i)
            EXPECT_TRUE(reused[i].first == fresh[i].first && reused[i].second == fresh[i].second)
                << when << ": line " << i << " " << reused[i].first << Describe(reused[i].second)
                << " from no lines: " << fresh[i].first << Describe(fresh[i].second);
        const std::multimap<std::string, DrawnLine> full(fresh.begin(), fresh.end());
        EXPECT_EQ(touched.size(), full.size()) << when;
        // Lines left by the edits may come in another order than a redraw's, so each is looked up
        // by key and compared with the candidates under that key.
        for (const auto &[key, d] : full) {
            auto [from, to] = touched.equal_range(key);
            const bool found = std::any_of(from, to, [&d](const auto &kv) { return kv.second == d; });
            // With no candidate, from equals to and may be the end iterator, so it is dereferenced
            // only when the range holds something.
            EXPECT_TRUE(found) << when << ": line " << key << Describe(d)
                               << " kept:" << (from == to ? std::string(" none") : Describe(from->second));
        }
    }

public:
    // Public because RandomEdits, which is no subclass, calls it. The list is built anew from the
    // live controllers each time, so it does not offer nodes that an earlier edit removed.
    std::vector<QString> Ids(NodeKind kind)
    {
        std::vector<QString> out;
        if (kind == NodeKind::Person)
            for (PersonController *c : common()->GetPersons())
                out.push_back(c->person().ID);
        else if (kind == NodeKind::Relation)
            for (RelationController *c : common()->GetRelations())
                out.push_back(c->relation().ID);
        else
            for (GroupController *c : common()->GetGroups())
                out.push_back(c->group().ID);
        return out;
    }
};

// One random edit of any kind through the real operations, on whatever the diagram holds now.
class RandomEdits
{
public:
    RandomEdits(EditOperations &test, DiagramEdits &edits, Common &common, unsigned seed)
        : m_test(test), m_edits(edits), m_common(common), m_rng(seed)
    {
        // Made once and shared by the records, so that edits can set, swap and clear the same two
        // textures.
        m_pictures = {Texture2D::FromImage(picture(Qt::red)), Texture2D::FromImage(picture(Qt::blue))};
    }

    void Apply()
    {
        // Draws 0 to 10. Changing a person and moving nodes have two cases each and so come up
        // twice as often as the others; 10 falls to the default, the settings.
        switch (pick(11)) {
        case 0:
            addPerson();
            break;
        case 1:
            addRelation();
            break;
        case 2:
            addGroup();
            break;
        case 3:
            remove();
            break;
        case 4:
        case 5:
            changePerson();
            break;
        case 6:
            changeRelation();
            break;
        case 7:
            changeGroup();
            break;
        case 8:
        case 9:
            move();
            break;
        default:
            settings();
            break;
        }
    }

private:
    // Gives 0 to n - 1, so n must be at least 1; callers check for empty lists first. A seed
    // repeats its sequence with the same standard library, as the distribution's algorithm is left
    // to the implementation.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    // Returns an empty string when the diagram has no node of the kind. Callers either test for it
    // or pass it on to a lookup that then finds no record.
    QString any(NodeKind kind)
    {
        const auto ids = m_test.Ids(kind);
        return ids.empty() ? QString() : ids[size_t(pick(int(ids.size())))];
    }
    // One draw in four gives no ID, so links are cleared as well as set.
    QString anyOrNone(NodeKind kind) { return pick(4) == 0 ? QString() : any(kind); }
    QPointF somewhere() { return {double(pick(1600) - 800), double(pick(1600) - 800)}; }
    static QImage picture(Qt::GlobalColor c)
    {
        QImage image(8, 8, QImage::Format_RGBA8888);
        image.fill(c);
        return image;
    }
    // The counter only goes up, so the ID of a removed node is not handed out again and cannot
    // clash when an undo brings that node back.
    QString newId() { return QStringLiteral("n%1").arg(++m_made); }

    void addPerson()
    {
        Person p;
        p.init(1 + pick(3));
        // Set after init, so that the record keeps this predictable ID.
        p.ID = newId();
        p.Name = QStringLiteral("Person %1").arg(m_made);
        p.FatherID = anyOrNone(NodeKind::Person);
        m_edits.AddNode(p, somewhere());
    }
    void addRelation()
    {
        Relation r;
        r.init();
        r.ID = newId();
        // Up to three ends, drawn independently, so the same person may appear more than once.
        // Removal has to cope with such repeats.
        for (int i = pick(4); i > 0; --i)
            if (const QString id = any(NodeKind::Person); !id.isEmpty())
                r.Persons.append({id, ArrowType(pick(4))});
        m_edits.AddNode(r, somewhere());
    }
    void addGroup()
    {
        Group g;
        g.init();
        g.ID = newId();
        for (int i = pick(4); i > 0; --i)
            if (const QString id = any(NodeKind::Person); !id.isEmpty())
                g.personIDs.append(id);
        m_edits.AddNode(g, somewhere());
    }
    void remove()
    {
        const NodeKind kind = NodeKind(pick(3));
        if (const QString id = any(kind); !id.isEmpty())
            m_edits.RemoveNode(kind, id);
    }
    void changePerson()
    {
        const auto record = m_edits.recordOf(NodeKind::Person, any(NodeKind::Person));
        if (!record)
            return;
        Person p = std::get<Person>(*record);
        switch (pick(6)) {
        case 0:
            p.Name += QStringLiteral(" and more");
            break;
        case 1:
            // The draw may pick the person itself or someone already linked to it, so odd family
            // links are part of the mix.
            p.SpouseID = anyOrNone(NodeKind::Person);
            break;
        case 2:
            p.MotherID = anyOrNone(NodeKind::Person);
            break;
        case 3:
            // One time in three the picture is cleared, otherwise one of the two shared textures
            // is set.
            p.Picture = pick(3) == 0 ? TexturePtr() : m_pictures[size_t(pick(2))];
            break;
        case 4:
            p.DisplayType = PersonDisplayType(pick(4));
            // Runs from 0.5 to 1.5 in steps of 0.25.
            p.ObjectScale = 0.5f + 0.25f * float(pick(5));
            break;
        default:
            p.BackColor = {float(pick(10)) / 10, 0.5f, 0.5f, 1};
            p.ImageType = ImageType(pick(8));
            break;
        }
        m_edits.ChangeRecord(p);
    }
    void changeRelation()
    {
        const auto record = m_edits.recordOf(NodeKind::Relation, any(NodeKind::Relation));
        if (!record)
            return;
        Relation r = std::get<Relation>(*record);
        switch (pick(4)) {
        case 0:
            if (const QString id = any(NodeKind::Person); !id.isEmpty())
                r.Persons.append({id, ArrowType(pick(4))});
            break;
        case 1:
            // The check comes first because pick must not be called with 0.
            if (!r.Persons.isEmpty())
                r.Persons.removeAt(pick(int(r.Persons.size())));
            break;
        case 2:
            r.IsEachArrow = !r.IsEachArrow;
            r.ArrowType = ArrowType(pick(4));
            r.LineType = LineType(pick(3));
            break;
        default:
            r.Name = QStringLiteral("Relation %1").arg(pick(100));
            r.Picture = pick(2) ? m_pictures[0] : TexturePtr();
            break;
        }
        m_edits.ChangeRecord(r);
    }
    void changeGroup()
    {
        const auto record = m_edits.recordOf(NodeKind::Group, any(NodeKind::Group));
        if (!record)
            return;
        Group g = std::get<Group>(*record);
        // Takes a member out about half the time. When the draw says otherwise or the group is
        // empty, a person is added instead, possibly one who is already a member.
        if (pick(2) && !g.personIDs.isEmpty())
            g.personIDs.removeAt(pick(int(g.personIDs.size())));
        else if (const QString id = any(NodeKind::Person); !id.isEmpty())
            g.personIDs.append(id);
        g.Name = QStringLiteral("Group %1").arg(pick(100));
        m_edits.ChangeRecord(g);
    }
    void move()
    {
        std::vector<DiagramEdits::Move> moves;
        for (int i = 1 + pick(3); i > 0; --i) {
            const NodeKind kind = pick(3) ? NodeKind::Person : NodeKind::Relation;
            const QString id = any(kind);
            GameObject *node = m_edits.nodeOf(kind, id);
            // A node may be in the step once. A second entry would start from where the first one
            // left the node, not from where the step began.
            if (!node || std::any_of(moves.begin(), moves.end(), [&id](const auto &m) { return m.id == id; }))
                continue;
            const QPointF from = node->localPosition();
            const QPointF to = from + QPointF(pick(400) - 200, pick(400) - 200);
            // As a drag leaves it: the node is there already when the step is made.
            node->SetLocalPosition(to);
            moves.push_back({kind, id, from, to});
        }
        // The list may be empty here if no draw found a node.
        m_edits.MoveNodes(moves);
    }
    void settings()
    {
        Config c = m_edits.config();
        DiagramEntryInfo info = m_edits.entryInfo();
        switch (pick(3)) {
        case 0:
            c.Title = QStringLiteral("Title %1").arg(pick(100));
            // The entry's name follows the title, so one step changes the config and the entry
            // info together and undo must restore both.
            info.Name = c.Title;
            info.Detail = QStringLiteral("detail %1").arg(pick(100));
            break;
        case 1:
            c.TreeLineColor = {0, float(pick(10)) / 10, 0, 1};
            c.TreeLineType = LineType(pick(3));
            c.TreeLineWidth = 1 + pick(4);
            break;
        default:
            c.Mode = DiagramMode(pick(2));
            c.CanvasSizeWidth = float(30 + pick(100));
            break;
        }
        m_edits.ChangeSettings(c, info);
    }

    EditOperations &m_test;
    DiagramEdits &m_edits;
    Common &m_common;
    std::mt19937 m_rng;
    std::vector<TexturePtr> m_pictures;
    int m_made = 0;
};

TEST_F(EditOperations, AnySequenceOfEditsUndoesAndRedoesToTheSameText)
{
    for (const char *file : {"correlation.json", "family-tree.json"})
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << file << ", seed " << seed);
            DiagramPtr entry = Open(Data(file));
            ASSERT_TRUE(common());
            RandomEdits random(*this, edits(), *common(), seed);
            const QString start = SettledText();
            const DiagramEntryInfo startInfo = edits().entryInfo();
            int steps = 0;
            // Stopping at the limit keeps the oldest step on the stack. If one more were pushed,
            // undoing everything could no longer reach the starting text.
            for (int op = 0; op < 240 && steps < DiagramEdits::kUndoLimit; ++op) {
                const QString before = Text();
                // Ops 0, 7, 14 and so on run three edits as one session. The odd ones, such as 7
                // and 21, are reverted; the even ones, such as 0 and 14, are committed.
                const bool session = op % 7 == 0;
                if (session) {
                    edits().BeginSession(QStringLiteral("dialog"));
                    for (int i = 0; i < 3; ++i)
                        random.Apply();
                    if (op % 2) {
                        edits().RevertSession();
                        ASSERT_EQ(Text(), before) << "a reverted session leaves nothing, at op " << op;
                        continue;
                    }
                    // False means that the session made no step, so there is nothing to undo and
                    // the checks below would take back an earlier step.
                    if (!edits().CommitSession())
                        continue;
                } else {
                    const int count = edits().stack().count();
                    random.Apply();
                    // An unchanged count means that the edit did nothing. The test is reliable
                    // because the loop ends before the stack is full, where a new step would leave
                    // the count as it was.
                    if (edits().stack().count() == count)
                        continue;
                }
                ++steps;
                const QString after = Text();
                ASSERT_EQ(SceneText(), after) << "the nodes mirror the document, at op " << op;
                ASSERT_TRUE(edits().Undo());
                ASSERT_EQ(Text(), before) << "undo at op " << op;
                ASSERT_EQ(SceneText(), before) << "the nodes mirror the document after undo, at op " << op;
                ASSERT_TRUE(edits().Redo());
                ASSERT_EQ(Text(), after) << "redo at op " << op;
                // The full line check is costly, so it runs on few ops. It gets 0 frames there,
                // which demands that the redo itself has already drawn the lines; elsewhere one
                // frame lets the scene go on.
                if (op % 20 == 0)
                    ExpectLinesAsAFullRedraw("at op " + std::to_string(op), 0);
                else
                    engine.Step();
            }
            // Guards against a run in which so many edits did nothing that the checks proved
            // little.
            ASSERT_GT(steps, 50);
            const QString end = SettledText();
            ExpectLinesAsAFullRedraw("at the end");
            // Undo returns false once nothing is left, which ends the loop; the redo loop below
            // works the same way.
            while (edits().Undo()) {
            }
            EXPECT_EQ(SettledText(), start) << "undoing every step";
            EXPECT_EQ(edits().entryInfo(), startInfo);
            ExpectLinesAsAFullRedraw("after undoing every step");
            while (edits().Redo()) {
            }
            const QString redone = SettledText();
            EXPECT_EQ(redone, end) << "redoing every step";
            ExpectLinesAsAFullRedraw("after redoing every step");
        }
}

TEST_F(EditOperations, RemovingAPersonTakesItsLinksAndUndoPutsThemBackInOrder)
{
    Open(Data("family-tree.json"));
    // A person named twice in a group and twice by a relation loses only the first of each.
    Person x;
    x.init(1);
    x.ID = "x";
    x.Name = "X";
    ASSERT_TRUE(edits().AddNode(x, {0, 0}));
    const auto persons = Ids(NodeKind::Person);
    // The links below use the first four IDs, so a smaller sample would index past the end.
    ASSERT_GE(persons.size(), 4u);
    Person child = std::get<Person>(*edits().recordOf(NodeKind::Person, persons[0]));
    child.FatherID = "x";
    Person other = std::get<Person>(*edits().recordOf(NodeKind::Person, persons[1]));
    other.FatherID = "x";
    other.SpouseID = "x";
    edits().ChangeRecord(child);
    edits().ChangeRecord(other);
    Group g;
    g.init();
    g.ID = "g";
    g.personIDs = {persons[2], "x", persons[3], "x"};
    edits().AddNode(g, {100, 100});
    Relation r;
    r.init();
    r.ID = "r";
    // The two entries for x carry different arrows, so the test can tell which of them was
    // removed.
    r.Persons = {{persons[2], ArrowType::EndArrow}, {"x", ArrowType::StartArrow}, {"x", ArrowType::Nothing}};
    edits().AddNode(r, {200, 200});
    // Lets the new group's frame place its node first, so that the text to compare with is already
    // settled.
    Frames(3);
    const QString before = Text();
    const int steps = edits().stack().count();

    ASSERT_TRUE(edits().RemoveNode(NodeKind::Person, "x"));
    EXPECT_EQ(edits().stack().count(), steps + 1) << "a delete with all it clears is one step";
    EXPECT_FALSE(edits().nodeOf(NodeKind::Person, "x"));
    EXPECT_EQ(std::get<Person>(*edits().recordOf(NodeKind::Person, persons[0])).FatherID, "");
    const Person cleared = std::get<Person>(*edits().recordOf(NodeKind::Person, persons[1]));
    EXPECT_EQ(cleared.FatherID, "");
    EXPECT_EQ(cleared.SpouseID, "");
    // From {2, x, 3, x} the first x goes and the later one stays, along with the order of the
    // rest.
    EXPECT_EQ(std::get<Group>(*edits().recordOf(NodeKind::Group, "g")).personIDs,
              QStringList({persons[2], persons[3], "x"}));
    const auto ends = std::get<Relation>(*edits().recordOf(NodeKind::Relation, "r")).Persons;
    ASSERT_EQ(ends.size(), 2);
    // Of the two ends for x the first, with StartArrow, is gone; the one with Nothing moves up to
    // index 1.
    EXPECT_EQ(ends[1], (RelationPerson{"x", ArrowType::Nothing}));
    ExpectLinesAsAFullRedraw("after the delete");

    ASSERT_TRUE(edits().Undo());
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(std::get<Group>(*edits().recordOf(NodeKind::Group, "g")).personIDs, g.personIDs);
    EXPECT_EQ(std::get<Relation>(*edits().recordOf(NodeKind::Relation, "r")).Persons, r.Persons);
    ExpectLinesAsAFullRedraw("after its undo");
}

TEST_F(EditOperations, ADragIsOneStepFromPressToRelease)
{
    Open(Data("correlation.json"));
    GameObject *node = common()->GetPersonObjects().front();
    // The node is found again by ID after undo and redo, so the checks do not depend on the old
    // pointer.
    const QString id = node->GetComponent<PersonController>()->person().ID;
    const QPointF startLocal = node->localPosition();
    const QPointF start = Screen(node->position());
    Tap(start);
    engine.input().MouseDown(0, start);
    engine.Step();
    for (int frame = 1; frame <= 300; ++frame) {
        engine.input().MouseMove(start + QPointF(frame, -frame * 0.5));
        engine.Step();
    }
    EXPECT_EQ(edits().stack().count(), 0) << "nothing is a step while the finger is down";
    // Released where the last move ended, as frame 300 gives (300, -150), so the release itself
    // adds no distance.
    engine.input().MouseUp(0, start + QPointF(300, -150));
    engine.Step();
    ASSERT_EQ(edits().stack().count(), 1);
    const QPointF endLocal = node->localPosition();
    EXPECT_NE(endLocal, startLocal);

    // A tap without a move is no step.
    Tap(Screen(node->position()));
    EXPECT_EQ(edits().stack().count(), 1);

    ASSERT_TRUE(edits().Undo());
    EXPECT_EQ(edits().nodeOf(NodeKind::Person, id)->localPosition(), startLocal);
    ExpectLinesAsAFullRedraw("after undoing the drag", 0);
    ASSERT_TRUE(edits().Redo());
    EXPECT_EQ(edits().nodeOf(NodeKind::Person, id)->localPosition(), endLocal);
    ExpectLinesAsAFullRedraw("after redoing it", 0);
}

// Dragged past the canvas's edge, a node takes the canvas with it in the same step; inside the canvas
// a drag leaves its size alone.
TEST_F(EditOperations, ADragPastTheEdgeGrowsTheCanvasInTheSameStep)
{
    Open(Data("correlation.json"));
    GameObject *node = common()->GetPersonObjects().front();
    // A copy, since the live config changes with the drag.
    const Config before = common()->config();
    auto drag = [&](QPointF by) {
        const QPointF start = Screen(node->position());
        Tap(start);
        engine.input().MouseDown(0, start);
        engine.Step();
        for (int frame = 1; frame <= 20; ++frame) {
            // Twenty equal parts: for a drag of 40 the pointer moves 2 per frame, and the last
            // move reaches the release point.
            engine.input().MouseMove(start + by * frame / 20);
            engine.Step();
        }
        engine.input().MouseUp(0, start + by);
        engine.Step();
    };
    drag({40, 0});
    EXPECT_EQ(common()->config().CanvasSizeWidth, before.CanvasSizeWidth);
    ASSERT_TRUE(edits().Undo());

    // Well past the right edge of a canvas 40 units a canvas unit wide.
    const double right = before.CanvasSizeWidth * 40 / 2;
    drag({right + 600 - node->localPosition().x(), 0});
    // Still one step: the first drag was undone, and the new one takes its place.
    ASSERT_EQ(edits().stack().count(), 1);
    const QRectF body = LineControler::LineContext::BodyBox(node, nullptr);
    EXPECT_GE(common()->config().CanvasSizeWidth * 40 / 2, body.right());
    EXPECT_EQ(common()->config().CanvasSizeHeight, before.CanvasSizeHeight) << "only the side it left";
    ASSERT_TRUE(edits().Undo());
    // A single undo has to restore the width too, which shows that the growth was no step of its
    // own.
    EXPECT_EQ(common()->config().CanvasSizeWidth, before.CanvasSizeWidth);
}

TEST_F(EditOperations, TheStackKeepsTheNewestStepsAndIsTheOpenDiagramsOwn)
{
    Open(Data("correlation.json"));
    const QString id = Ids(NodeKind::Person).front();
    // Makes 20 steps more than the stack holds, each with its own name, so the name left after
    // undoing tells how far back the stack reaches.
    for (int i = 0; i < DiagramEdits::kUndoLimit + 20; ++i) {
        Person p = std::get<Person>(*edits().recordOf(NodeKind::Person, id));
        p.Name = QString::number(i);
        ASSERT_TRUE(edits().ChangeRecord(p));
    }
    EXPECT_EQ(edits().stack().count(), DiagramEdits::kUndoLimit);
    int undone = 0;
    while (edits().Undo())
        ++undone;
    EXPECT_EQ(undone, DiagramEdits::kUndoLimit);
    // The steps that set "0" to "19" were dropped. The oldest one kept changed "19" to "20", so
    // undoing it ends at "19".
    EXPECT_EQ(std::get<Person>(*edits().recordOf(NodeKind::Person, id)).Name, "19");

    // No step while a session is open, and an empty session is no step.
    edits().BeginSession("dialog");
    // The undos above left steps to redo, so false here comes from the open session.
    EXPECT_FALSE(edits().canRedo());
    EXPECT_FALSE(edits().CommitSession());
    EXPECT_TRUE(edits().canRedo()) << "an empty session keeps what can be redone";

    // Opening the diagram again starts with nothing to undo.
    Open(Data("correlation.json"));
    EXPECT_FALSE(edits().canUndo());
    EXPECT_FALSE(edits().canRedo());
}

} // namespace
