/*
 * Checks that the nodes of a diagram keep their visible parts, hit boxes, buttons and lines in
 * step with their records and with input. Each test opens the same small diagram and runs frames
 * until it has settled, then changes something and compares the result with exact sizes and
 * positions. The changes come by four ways: records rewritten in place, edits that can be undone,
 * sizes or flags set directly on the objects, and simulated mouse input. Frames must run between
 * most changes and their checks, because much of the work is done per frame.
 */
#include "tests/editor/EditorFixture.h"

#include "editor/DiagramEdits.h"
#include "editor/GroupController.h"
#include "editor/RelationController.h"
#include "editor/lines/LineHelper.h"
#include "editor/lines/MyLine.h"
#include "engine/BoxCollider2D.h"
#include "engine/InputState.h"
#include "engine/LineRenderer.h"
#include "engine/VectorShape.h"

#include <functional>

using namespace relmap;

namespace {

// Relation r names just p and s just q, so each has a single line and they share no person: moving
// r gives no reason to redraw the line of s. The group holds p alone.
const char *kDiagram =
    R"({"Persons":[{"ID":"p","ObjectScale":1,"x":-300,"y":0},{"ID":"q","ObjectScale":1,"x":300,"y":0}],)"
    R"("Relations":[{"ID":"r","ObjectScale":1,"x":0,"y":300,"Persons":[{"PersonID":"p"}],"LineWidth":1},)"
    R"({"ID":"s","ObjectScale":1,"x":0,"y":-300,"Persons":[{"PersonID":"q"}],"LineWidth":1}],)"
    R"("Groups":[{"ID":"g","ObjectScale":1,"personIDs":["p"],"LineWidth":1}]})";

class LabelNodes : public EditorFixture
{
protected:
    RelationController *Rel(int i = 0) { return common()->GetRelations()[size_t(i)]; }
    GroupController *Grp() { return common()->GetGroups().front(); }
    static TexturePtr Picture()
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return Texture2D::FromImage(image);
    }
    std::vector<GameObject *> Lines()
    {
        return LineControler::LineHelper::liveLines(GameObject::FindWithTag("LinesArea"));
    }
};

TEST_F(LabelNodes, PictureBesideTheLabelAndTheBodyBoxCoveringBoth)
{
    // The box joins frame and picture: 80 + 100 = 180 high, its centre moved half the picture's
    // height, 50, towards the picture. The picture's own centre lies 80 from the label's: half of
    // each height, 20 + 50, and 10 between them. Without a shown picture the box is the frame,
    // turned to 80 x 240 for vertical text; with the picture alone it is 140 x 100.
    struct Case
    {
        bool group;
        int displayType;
        bool picture;
        bool pictureShown;
        qreal pictureY;
        QSizeF box;
        QPointF centre;
    };
    // Label 40 high, picture 140 x 100, frame 240 x 80, object scale 1.
    const Case cases[] = {
        {false, 4, true, true, -80, {240, 180}, {0, -50}}, // StringAndImage
        {false, 4, false, false, -80, {240, 80}, {0, 0}},  // ... without a picture
        {false, 3, true, true, 80, {240, 180}, {0, 50}},   // ImageAndString
        {false, 2, false, true, 0, {140, 100}, {0, 0}},    // ImageOnly: the no-image picture
        {false, 1, true, false, 0, {80, 240}, {0, 0}},     // StringVertical: turned
        {false, 0, true, false, 0, {240, 80}, {0, 0}},     // StringHorizontal
        {true, 3, true, true, 80, {240, 180}, {0, 50}},    // a group's ImageAndString
        {true, 3, false, false, 80, {240, 80}, {0, 0}},    {true, 2, false, true, 0, {140, 100}, {0, 0}},
    };
    Open(kDiagram);
    Frames(5); // the canvas is centred and every line drawn anew
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.group ? "group " : "relation ") << c.displayType << " " << c.picture);
        LabelNodeController *node = c.group ? static_cast<LabelNodeController *>(Grp()) : Rel();
        // Sizes are set by hand so that the expected numbers do not hang on the font or on the
        // picture's 8 x 8 pixels.
        node->_label->SetSize({224, 40});
        node->_picture->SetSize({140, 100});
        // The cases reuse the same nodes, so the place left by the case before is wiped; otherwise
        // a picture that was never moved could pass.
        node->_picture->SetLocalPosition({0, 0});
        if (c.group) {
            Rewrite(Grp()->group(), [&](auto &r) { r.DisplayType = GroupDisplayType(c.displayType); });
            Rewrite(Grp()->group(), [&](auto &r) { r.Picture = c.picture ? Picture() : nullptr; });
        } else {
            Rewrite(Rel()->relation(), [&](auto &r) { r.DisplayType = RelationDisplayType(c.displayType); });
            Rewrite(Rel()->relation(), [&](auto &r) { r.Picture = c.picture ? Picture() : nullptr; });
        }
        node->Render();
        Frames(2);
        EXPECT_EQ(node->_picture->activeSelf(), c.pictureShown);
        EXPECT_EQ(node->_frame->activeSelf(), c.displayType != 2);
        if (c.pictureShown) {
            EXPECT_EQ(node->_picture->localPosition(), QPointF(0, c.pictureY));
            // A record without a picture must show the shared no-image texture instead of staying
            // empty.
            EXPECT_EQ(node->_picture->GetComponent<VectorShape>()->fillTexture(),
                      c.picture ? (c.group ? Grp()->group().Picture : Rel()->relation().Picture)
                                : common()->defaultNoImage);
        }
        EXPECT_EQ(node->bodyHitBox()->size(), c.box);
        EXPECT_EQ(node->bodyHitBox()->offset(), c.centre);
    }
}

TEST_F(LabelNodes, ANewNodeStaysHiddenUntilItsFirstRendering)
{
    Open(kDiagram);
    Frames(5); // the canvas is centred and every line drawn anew
    GameObject *fresh = common()->createRelationObject({100, 100});
    // A frame alone must not reveal the layer.
    Frames(1);
    GameObject *layer = fresh->Find("RelationCanvas");
    EXPECT_FALSE(layer->activeSelf());
    // The layer must show as soon as this returns; no frame runs before the check.
    fresh->GetComponent<RelationController>()->RenderRelation();
    EXPECT_TRUE(layer->activeSelf());
}

TEST_F(LabelNodes, RelationsAreDraggedWithTheirOwnLinesGroupsAreNot)
{
    Open(kDiagram);
    Frames(5); // the canvas is centred and every line drawn anew
    // Returns a copy, so a path taken before the drag is not changed by it.
    auto path = [](GameObject *line) { return line->GetComponent<LineRenderer>()->positions(); };
    // Looks the line up anew on each call, so the checks on r hold even if a drag puts another
    // object in its place. The line of s is kept as a pointer and must outlive the drag.
    auto lineOf = [this](const QString &relation) -> GameObject * {
        for (GameObject *l : Lines())
            if (LineControler::LineHelper::record(l)->baseID == relation)
                return l;
        return nullptr;
    };
    GameObject *r = Rel(0)->gameObject();
    GameObject *other = lineOf("s");
    ASSERT_TRUE(other);
    const QPolygonF otherBefore = path(other);
    const QPolygonF before = path(lineOf("r"));

    // Selected directly, so the press below is the first input this node gets.
    Rel(0)->isSelected = true;
    const QPointF at = Screen(r->position());
    engine.input().MouseDown(0, at);
    Frames(1);
    engine.input().MouseMove(at + QPointF(40, 25));
    Frames(1);
    // From (0, 300), the mouse's (40, 25) arrives unscaled, as the diagram is shown at scale 1.
    EXPECT_EQ(r->position(), QPointF(40, 325));
    EXPECT_TRUE(GameController::_movingObject);
    EXPECT_NE(path(lineOf("r")), before);
    // The start follows the node, walked out of its box again (to within one step of the search).
    EXPECT_NEAR(path(lineOf("r"))[0].y(), before[0].y() + 25, 2);
    // Compared exactly: the line of s must not even be recomputed to a slightly different path.
    EXPECT_EQ(path(other), otherBefore);
    engine.input().MouseUp(0, at + QPointF(40, 25));
    Frames(1);
    EXPECT_FALSE(GameController::_movingObject);

    // A touched group is selected and shows its buttons, but the finger does not move it.
    GroupController *g = Grp();
    const QPointF corner = g->gameObject()->position();
    const QPointF onGroup = Screen(corner);
    // Clears the selection left on the relation, so that the group's selection below can come from
    // the tap alone.
    common()->ClearAllObjectsSelect();
    Tap(onGroup);
    ASSERT_TRUE(g->isSelected);
    EXPECT_TRUE(g->menuEdit()->activeSelf());
    engine.input().MouseDown(0, onGroup);
    Frames(1);
    engine.input().MouseMove(onGroup + QPointF(60, 60));
    Frames(2);
    engine.input().MouseUp(0, onGroup + QPointF(60, 60));
    Frames(1);
    EXPECT_EQ(g->gameObject()->position(), corner);
}

// Once settled, nodes skip their frame work; whatever changes what they show, without moving them,
// must still reach their hit boxes, buttons and scale.
TEST_F(LabelNodes, NodesFollowEveryChangeThatMovesNothing)
{
    Open(kDiagram);
    Frames(5);
    PersonController *p = common()->GetPersons().front();
    RelationController *r = Rel();
    GroupController *g = Grp();
    // One node of each kind, as they share the selection flag, the edit and delete buttons and
    // their hit boxes.
    const std::vector<NodeController *> nodes{p, r, g};
    DiagramEdits &edits = common()->edits();
    auto size = [](GameObject *o) { return o->size(); };
    auto selectAll = [&](bool selected) {
        for (NodeController *n : nodes)
            n->isSelected = selected;
    };
    // The scale is compared just while the buttons are shown; with shown false the number passed
    // has no effect.
    auto buttons = [&](bool shown, qreal scale) {
        for (NodeController *n : nodes) {
            SCOPED_TRACE(n->nodeId().toStdString());
            EXPECT_EQ(n->menuEdit()->activeSelf(), shown);
            EXPECT_EQ(n->editHitBox()->enabled(), shown);
            EXPECT_EQ(n->deleteHitBox()->enabled(), shown);
            if (shown) {
                EXPECT_EQ(n->menuEdit()->localScale(), QPointF(scale, scale));
            }
        }
    };
    // The object scale goes through the edits and can be undone; the display scale is plain
    // configuration, which an undo leaves alone.
    auto personScaled = [&](float objectScale, float displayScale) {
        Person changed = p->person();
        changed.ObjectScale = objectScale;
        ASSERT_TRUE(edits.ChangeRecord(changed));
        common()->config().DisplayScale = displayScale;
    };
    // The steps build on each other and must keep their order: each undo takes back the edit
    // before it, and the zoom of 0.5 stays for the steps after it.
    struct Step
    {
        const char *what;
        std::function<void()> change, check;
    };
    const Step steps[] = {
        {"a person's frame resized, as a longer name does",
         [&] {
             p->_frame->SetSize({330, 90});
         },
         [&] { EXPECT_EQ(p->bodyHitBox()->size(), QSizeF(330, 90)); }},
        {"a relation's picture put above its label by an edit",
         [&] {
             Relation changed = r->relation();
             changed.DisplayType = RelationDisplayType::ImageAndString;
             changed.Picture = Picture();
             ASSERT_TRUE(edits.ChangeRecord(changed));
         },
         [&] {
             // Sizes are read when the check runs, after the frames, because rendering may have
             // given the frame another size.
             const QSizeF frame = size(r->_frame);
             EXPECT_EQ(r->bodyHitBox()->size(),
                       QSizeF(frame.width(), frame.height() + size(r->_picture).height()));
         }},
        {"the relation's picture resized",
         [&] {
             // Set on the object and not in the record, so no edit announces it; the node has to
             // notice the new size itself.
             r->_picture->SetSize({140, 130});
         },
         [&] {
             EXPECT_EQ(r->bodyHitBox()->size(),
                       QSizeF(size(r->_frame).width(), size(r->_frame).height() + 130));
         }},
        {"that edit undone", [&] { ASSERT_TRUE(edits.Undo()); },
         [&] { EXPECT_EQ(r->bodyHitBox()->size(), size(r->_frame)); }},
        {"a group's label turned by an edit",
         [&] {
             Group changed = g->group();
             changed.DisplayType = GroupDisplayType::StringVertical;
             ASSERT_TRUE(edits.ChangeRecord(changed));
         },
         [&] { EXPECT_EQ(g->bodyHitBox()->size(), size(g->_frame).transposed()); }},
        {"all selected", [&] { selectAll(true); }, [&] { buttons(true, 1); }},
        {"zoomed out", [&] { common()->config().DisplayScale = 0.5f; }, [&] { buttons(true, 2); }},
        {"a person enlarged by an edit", [&] { personScaled(2, 0.5f); },
         [&] {
             // Buttons keep their size on screen, so their scale is 1 / (object scale x display
             // scale): 1 / (2 x 0.5) = 1 here, and 1 / (1 x 0.5) = 2 once the edit is undone.
             EXPECT_EQ(p->gameObject()->localScale(), QPointF(2, 2));
             EXPECT_EQ(p->menuEdit()->localScale(), QPointF(1, 1));
         }},
        {"that edit undone", [&] { ASSERT_TRUE(edits.Undo()); },
         [&] {
             EXPECT_EQ(p->gameObject()->localScale(), QPointF(1, 1));
             EXPECT_EQ(p->menuEdit()->localScale(), QPointF(2, 2));
         }},
        {"none selected", [&] { selectAll(false); }, [&] { buttons(false, 2); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Frames(2); // a picture beside a label is placed a frame after the rendering
        step.check();
    }
}

} // namespace
