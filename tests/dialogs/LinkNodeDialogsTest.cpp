/*
 * Drives the relation and group dialogs over a small diagram and checks what an edit leaves in the
 * stored record, in the dialog's change mark and on the undo stack. The fixture tests load the
 * diagram, get a dialog either through the edit route, which selects a node and begins a session,
 * or through a tap on a menu tile, then work its controls and close it or delete the node. Records
 * are read back by value, so a copy taken before a step can be compared with one read after it.
 * Message boxes are answered through their first button.
 */
#include "DialogsFixture.h"

#include "dialogs/LinkNodeDialogs.h"
#include "dialogs/PersonsListViewController.h"
#include "editor/EditorTags.h"
#include "editor/GroupController.h"
#include "editor/NodeController.h"
#include "editor/RelationController.h"
#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/Slider.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "engine/VectorShape.h"
#include "ui/MessageHelper.h"

using namespace relmap;
using namespace relmap::test;

namespace {

// r joins p0 (arrow at its start) and p2 (both arrows) with one arrow for all; q has no name and an
// end at a person no longer there; g lists p1 and a person no longer there; e has no name.
const char *kDiagram = R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64},
 "Persons":[
  {"ID":"p0","Name":"Zero","ObjectScale":1,"x":-300,"y":400},
  {"ID":"p1","Name":"One","ObjectScale":1,"x":0,"y":400},
  {"ID":"p2","Name":"Two","ObjectScale":1,"x":300,"y":400}],
 "Relations":[
  {"ID":"r","Name":"knows","ObjectScale":1.5,"LineWidth":3,"ArrowType":2,"x":0,"y":200,
   "Persons":[{"PersonID":"p0","ArrowType":1},{"PersonID":"p2","ArrowType":3}]},
  {"ID":"q","Name":"","ObjectScale":1,"x":0,"y":0,
   "Persons":[{"PersonID":"p1"},{"PersonID":"gone"},{"PersonID":"p2"}]}],
 "Groups":[
  {"ID":"g","Name":"G","ObjectScale":1,"personIDs":["p1","gone"]},
  {"ID":"e","Name":"","ObjectScale":1,"personIDs":["p0"]}]})";

class LinkNodeDialogsTest : public DialogsFixture
{
protected:
    DiagramEdits &edits() { return common()->edits(); }
    // A missing id gives a default Relation, so a caller sees empty fields instead of a crash. An
    // empty result therefore does not prove that the relation exists; ask nodeOf for that.
    Relation StoredRelation(const QString &id)
    {
        auto r = edits().recordOf(NodeKind::Relation, id);
        return r ? std::get<Relation>(*r) : Relation();
    }
    Group StoredGroup(const QString &id)
    {
        auto g = edits().recordOf(NodeKind::Group, id);
        return g ? std::get<Group>(*g) : Group();
    }
    // The dialog of an existing node, as its edit button opens it.
    template <typename Dialog> Dialog *Edit(NodeKind kind, const QString &id)
    {
        // The open calls below take no id, so the selection has to name the node. Clearing it
        // first leaves exactly one node selected.
        common()->ClearAllObjectsSelect();
        edits().nodeOf(kind, id)->template GetComponent<NodeController>()->isSelected = true;
        // The session is begun before the dialog opens, so that the edits made in it end as one
        // undo step.
        edits().BeginSession(QStringLiteral("Edit"));
        GameObject *dialog = kind == NodeKind::Relation ? common()->OpenRelationDialog(false)
                                                        : common()->OpenGroupDialog(false);
        Frames(1);
        // Null when no dialog opened or when it does not carry the type asked for, so callers
        // assert on the result before using it.
        return dialog ? dialog->GetComponent<Dialog>() : nullptr;
    }
    // With LinkNodeDialog as the type this serves relations and groups alike; the tag then decides
    // which dialog is found.
    template <typename Dialog> Dialog *New(const char *tile, const QString &tag)
    {
        TapObject(engine.FindByPath(QString("Canvas/MainMenu/NodeMenu/") + tile));
        Frames(1);
        GameObject *dialog = GameObject::FindWithTag(tag);
        return dialog ? dialog->GetComponent<Dialog>() : nullptr;
    }
    // The assertion inside leaves only this helper. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
    void AnswerOk()
    {
        GameObject *buttons = engine.FindByPath("MsgCanvas/MsgBox/Box/Buttons");
        ASSERT_TRUE(buttons && MessageHelper::IsMsgCanvasOn());
        buttons->child(0)->GetComponent<Button>()->Click();
        Frames(1);
    }
    // Flips the tick rather than setting it, so the result depends on what the node already holds.
    // Rows stand in the order of the diagram's persons: row 1 is p1.
    static void Tick(LinkNodeDialog *d, int row) { d->_personList->ToggleRow(d->_personList->rowAt(row)); }
};

TEST(LinkNodeDialogScale, TypedSizesOutsideTheRangeGiveOne)
{
    // Both ends belong to the range: 0.3 and 2 come back as typed. Outside it the answer is 1, not
    // the nearest end, so 2.01 gives 1 and not 2. The nan case matters because nan compares false
    // with either bound, and a check for too small or too large alone would let it through.
    const std::pair<const char *, float> cases[] = {{"0.3", 0.3f},  {"2", 2.0f},    {"1.5", 1.5f},
                                                    {"0.29", 1.0f}, {"2.01", 1.0f}, {"abc", 1.0f},
                                                    {"", 1.0f},     {"nan", 1.0f}};
    for (const auto &[text, scale] : cases)
        EXPECT_FLOAT_EQ(LinkNodeDialog::ParseScale(text), scale) << text;
}

TEST_F(LinkNodeDialogsTest, OpeningChangesNothingAndShowsTheRecord)
{
    Open(kDiagram);
    // Copied before the dialog opens. Filling the controls from the record could set off their
    // change handlers, and the comparison below shows that nothing was written back.
    const Relation before = StoredRelation("r");
    auto *d = Edit<RelationDialogController>(NodeKind::Relation, "r");
    ASSERT_TRUE(d);
    EXPECT_EQ(StoredRelation("r"), before);
    EXPECT_FALSE(d->isChanged());
    EXPECT_EQ(d->_name->text(), "knows");
    EXPECT_EQ(d->_sizeInput->text(), "1.5");
    // The dropdown counts from 0 and the stored width from 1, so width 3 shows as index 2.
    EXPECT_EQ(d->_lineWidth->value(), 2);
    EXPECT_EQ(d->_lineArrow->value(), int(ArrowType::EndArrow));
    EXPECT_FALSE(d->_isEachArrow->isOn());
    EXPECT_EQ(d->_personList->TickedIDs(), QStringList({"p0", "p2"}));
    // The record has an arrow for p0 and one for p2, but the rows do not show them while one arrow
    // serves for all.
    EXPECT_FALSE(d->_personList->arrowsShown());
}

// Each case edits relation r, closes, and checks what was stored and whether the dialog marked a change.
TEST_F(LinkNodeDialogsTest, RelationControlsAndTheirChangeRules)
{
    // The case's name is more than a label: the loop expects no undo step when it starts with
    // "untouched" and one step otherwise.
    struct Case
    {
        const char *what;
        std::function<void(RelationDialogController *)> act;
        std::function<void(const Relation &)> check;
    };
    const Case cases[] = {
        {"untouched: the ends rewritten from the ticks with their hidden arrows", [](auto *) {},
         [](const Relation &r) {
             // p0's stored 1 is StartArrow and p2's stored 3 is BothArrow. If closing lost them
             // because they are hidden, the record would differ from the stored one and cost an
             // undo step.
             ASSERT_EQ(r.Persons.size(), 2);
             EXPECT_EQ(r.Persons[0].PersonID, "p0");
             EXPECT_EQ(r.Persons[0].ArrowType, ArrowType::StartArrow);
             EXPECT_EQ(r.Persons[1].ArrowType, ArrowType::BothArrow);
         }},
        {"first line width stored as 1", [](auto *d) { d->_lineWidth->SetValue(0); },
         [](const Relation &r) { EXPECT_EQ(r.LineWidth, 1); }},
        {"typed 2.01 gives 1", [](auto *d) { d->ObjectScale_OnEndEdit("2.01"); },
         [](const Relation &r) { EXPECT_FLOAT_EQ(r.ObjectScale, 1); }},
        {"slider at 3 gives 0.3", [](auto *d) { d->_sizeSlider->SetValue(3); },
         [](const Relation &r) { EXPECT_FLOAT_EQ(r.ObjectScale, 0.3f); }},
        {"line type, arrow, display type",
         [](auto *d) {
             // Three controls are set here, yet the loop still expects one step. Arrow index 3 is
             // BothArrow directly, without the shift by one that the line width has.
             d->_lineType->SetValue(2);
             d->_lineArrow->SetValue(3);
             d->_displayType->SetValue(4);
         },
         [](const Relation &r) {
             EXPECT_EQ(r.LineType, LineType::DashLine2);
             EXPECT_EQ(r.ArrowType, ArrowType::BothArrow);
             EXPECT_EQ(r.DisplayType, RelationDisplayType::StringAndImage);
         }},
        {"a newly ticked person joins with the row's arrow",
         [](auto *d) {
             // p1 is the middle row, so it is stored between p0 and p2 and not at the end, where
             // the order of ticking would put it. No arrow was chosen in its row, which gives
             // Nothing.
             Tick(d, 1);
             d->_isEachArrow->SetIsOn(true);
         },
         [](const Relation &r) {
             ASSERT_EQ(r.Persons.size(), 3);
             EXPECT_EQ(r.Persons[1].PersonID, "p1");
             EXPECT_EQ(r.Persons[1].ArrowType, ArrowType::Nothing);
             EXPECT_TRUE(r.IsEachArrow);
         }},
        {"all unticked: no ends",
         [](auto *d) {
             // Rows 0 and 2 are ticked when the dialog opens and row 1 is not, so these two flips
             // leave no tick at all.
             Tick(d, 0);
             Tick(d, 2);
         },
         [](const Relation &r) { EXPECT_TRUE(r.Persons.isEmpty()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded again for each case, so that neither the record nor the undo count carries over
        // from the one before.
        Open(kDiagram);
        auto *d = Edit<RelationDialogController>(NodeKind::Relation, "r");
        ASSERT_TRUE(d);
        c.act(d);
        ASSERT_TRUE(d->Close_OnClick());
        Frames(2);
        EXPECT_FALSE(GameObject::FindWithTag(EditorTags::DialogEditRelation));
        c.check(StoredRelation("r"));
        // One step for the whole dialog; none when the rewritten record is the one stored.
        EXPECT_EQ(edits().stack().count(), std::string(c.what).starts_with("untouched") ? 0 : 1);
    }
}

TEST_F(LinkNodeDialogsTest, ToggleShowsTheArrowChoicesAtOnceAndMarksNothing)
{
    Open(kDiagram);
    auto *d = Edit<RelationDialogController>(NodeKind::Relation, "r");
    ASSERT_TRUE(d);
    d->_isEachArrow->SetIsOn(true);
    // No frame runs between the toggle and these checks, so the toggle itself has to show and hide
    // the choices in the rows.
    EXPECT_TRUE(d->_personList->arrowsShown());
    EXPECT_TRUE(d->_personList->rowAt(0)->Find("LineArrow")->activeSelf());
    d->_isEachArrow->SetIsOn(false);
    EXPECT_FALSE(d->_personList->rowAt(0)->Find("LineArrow")->activeSelf());
    // Relations and groups differ here: for a group the same frame toggle does mark a change, as
    // the last part of GroupMembersFromTheTicks expects.
    d->_isFrame->SetIsOn(true);
    d->_imageType->SetValue(2);
    EXPECT_FALSE(d->isChanged()) << "neither the arrow toggle, the frame nor the shape marks a change";
    EXPECT_TRUE(StoredRelation("r").IsFrame) << "yet both are in the record at once";
}

TEST_F(LinkNodeDialogsTest, AnEmptyNameKeepsTheDialogOpenAndTheEndsUntouched)
{
    Open(kDiagram);
    auto *d = Edit<RelationDialogController>(NodeKind::Relation, "q");
    ASSERT_TRUE(d);
    // This tick gives the check on the ends its meaning. Had the refused close written them, they
    // would already read p0, p1, p2 and the missing person would be gone.
    Tick(d, 0);
    EXPECT_FALSE(d->Close_OnClick());
    EXPECT_EQ(d->_nameBackground->color(), LinkNodeDialog::kNameRequiredColor);
    ASSERT_NO_FATAL_FAILURE(AnswerOk());
    EXPECT_TRUE(GameObject::FindWithTag(EditorTags::DialogEditRelation));
    // Reads the record anew at each call, so it serves both before and after the second close.
    const auto ends = [this] {
        QStringList ids;
        for (const RelationPerson &end : StoredRelation("q").Persons)
            ids << end.PersonID;
        return ids;
    };
    EXPECT_EQ(ends(), QStringList({"p1", "gone", "p2"}));
    // The tick on p0 outlives the refused close, so adding a name is enough for the next close to
    // store it.
    d->_name->SetText("named");
    ASSERT_TRUE(d->Close_OnClick());
    EXPECT_EQ(ends(), QStringList({"p0", "p1", "p2"})) << "the same ticks again; the missing person dropped";
}

TEST_F(LinkNodeDialogsTest, NewNodesUntouchedGoAndNamedStayWithoutMembers)
{
    struct Case
    {
        const char *tile;
        NodeKind kind;
        // Held by reference, so what it is bound to must outlive the loop; both cases bind it to a
        // member of EditorTags.
        const QString &tag;
    };
    for (const Case &c : {Case{"MenuRelationNew", NodeKind::Relation, EditorTags::DialogEditRelation},
                          Case{"MenuGroupNew", NodeKind::Group, EditorTags::DialogEditGroup}}) {
        SCOPED_TRACE(c.tile);
        Open(kDiagram);
        auto *d = New<LinkNodeDialog>(c.tile, c.tag);
        ASSERT_TRUE(d);
        // Taken while the dialog is open, because the id is still needed after the dialog has
        // closed.
        const QString id = d->_nodeId;
        ASSERT_TRUE(d->Close_OnClick());
        Frames(2);
        EXPECT_FALSE(edits().nodeOf(c.kind, id));
        // Making the node must not show up in the history either, or undo would act on a node the
        // user never kept.
        EXPECT_FALSE(edits().canUndo());

        d = New<LinkNodeDialog>(c.tile, c.tag);
        const QString named = d->_nodeId;
        d->_name->SetText("Alone");
        ASSERT_TRUE(d->Close_OnClick());
        Frames(2);
        // Must come before the member checks: for a missing node the Stored helpers give an empty
        // record, and isEmpty would pass.
        ASSERT_TRUE(edits().nodeOf(c.kind, named));
        if (c.kind == NodeKind::Group)
            EXPECT_TRUE(StoredGroup(named).personIDs.isEmpty());
        else
            EXPECT_TRUE(StoredRelation(named).Persons.isEmpty());
        // Making and naming the node count as one step, so a single undo removes the node instead
        // of only its name.
        EXPECT_EQ(edits().stack().count(), 1);
        ASSERT_TRUE(edits().Undo());
        EXPECT_FALSE(edits().nodeOf(c.kind, named));
    }
}

TEST_F(LinkNodeDialogsTest, DeleteAsksThenRemovesTheNodeAsOneStep)
{
    Open(kDiagram);
    const Group before = StoredGroup("g");
    auto *d = Edit<GroupDialogController>(NodeKind::Group, "g");
    ASSERT_TRUE(d);
    // Gives the delete an edit to take in. The width change and the removal must end as one step,
    // so that one undo brings back the width from before the dialog.
    d->_lineWidth->SetValue(4);
    d->Delete_OnClick();
    ASSERT_NO_FATAL_FAILURE(AnswerOk());
    Frames(2);
    EXPECT_FALSE(GameObject::FindWithTag(EditorTags::DialogEditGroup));
    EXPECT_FALSE(edits().nodeOf(NodeKind::Group, "g"));
    EXPECT_TRUE(edits().nodeOf(NodeKind::Person, "p1")) << "its persons stay";
    EXPECT_EQ(edits().stack().count(), 1);
    ASSERT_TRUE(edits().Undo());
    EXPECT_EQ(StoredGroup("g"), before) << "undone to before the dialog";

    // A new relation deleted from its dialog leaves nothing behind.
    auto *n = New<LinkNodeDialog>("MenuRelationNew", EditorTags::DialogEditRelation);
    ASSERT_TRUE(n);
    const QString id = n->_nodeId;
    n->Delete_OnClick();
    ASSERT_NO_FATAL_FAILURE(AnswerOk());
    EXPECT_FALSE(edits().nodeOf(NodeKind::Relation, id));
    // The group's delete was undone above, so any step found here could only come from the new
    // relation.
    EXPECT_FALSE(edits().canUndo());
}

TEST_F(LinkNodeDialogsTest, GroupMembersFromTheTicks)
{
    struct Case
    {
        const char *what;
        const char *group;
        std::function<void(GroupDialogController *)> act;
        // The ids expected after closing, in the order of the list's rows.
        QStringList members;
    };
    // Rows are p0, p1, p2, and g opens with only p1 ticked. Flipping row 1 empties the group;
    // flipping 2 and then 0 stores p0, p1, p2, although p2 was ticked first. The missing person
    // has no row to be ticked in, so it drops out even when nothing is touched.
    const Case cases[] = {
        {"untouched: the missing person dropped", "g", [](auto *) {}, {"p1"}},
        {"all unticked", "g", [](auto *d) { Tick(d, 1); }, {}},
        {"ticked in list order", "g", [](auto *d) { Tick(d, 2), Tick(d, 0); }, {"p0", "p1", "p2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Open(kDiagram);
        auto *d = Edit<GroupDialogController>(NodeKind::Group, c.group);
        ASSERT_TRUE(d);
        c.act(d);
        ASSERT_TRUE(d->Close_OnClick());
        // Read without a frame in between, so the close itself has to store the members.
        EXPECT_EQ(StoredGroup(c.group).personIDs, c.members);
    }
    // A frame toggled marks a group changed, so an unnamed group cannot close then.
    Open(kDiagram);
    auto *d = Edit<GroupDialogController>(NodeKind::Group, "e");
    ASSERT_TRUE(d);
    // p0 is the only member of e, so this leaves nothing ticked. Finding p0 still stored at the
    // end shows that the refused close did not write the ticks.
    Tick(d, 0);
    d->_isFrame->SetIsOn(true);
    EXPECT_TRUE(d->isChanged());
    EXPECT_FALSE(d->Close_OnClick());
    ASSERT_NO_FATAL_FAILURE(AnswerOk());
    EXPECT_EQ(StoredGroup("e").personIDs, QStringList({"p0"}));
}

} // namespace
