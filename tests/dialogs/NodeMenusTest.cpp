/*
 * Works the main menu's tiles and the buttons on the nodes themselves, then checks the stored
 * diagram, the dialogs that open and the undo stack. Diagrams are compared whole as JSON, before
 * an action and again after undoing it. A node's buttons show only once it is selected and frames
 * have run, so the tests call Select, then ShownButton, and then Answer for the question a delete
 * asks. New nodes are followed from the tap on a tile to the closed dialog. The remaining tests
 * cover buttons that are built on first need and the menu's fit on two screen sizes.
 */
#include "DialogsFixture.h"

#include "dialogs/LinkNodeDialogs.h"
#include "dialogs/PersonDialogController.h"
#include "dialogs/NodeMenus.h"
#include "editor/BackgroundController.h"
#include "editor/DiagramEdits.h"
#include "editor/DiagramJson.h"
#include "editor/EditorTags.h"
#include "editor/GroupController.h"
#include "editor/PersonController.h"
#include "editor/RelationController.h"
#include "editor/lines/LineContext.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/TextInput.h"
#include "engine/VectorShape.h"
#include "ui/MessageHelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

using namespace relmap;
using namespace relmap::test;

namespace {

// The person dialog or a relation or group dialog, as the menu tests drive them.
struct NodeDialog
{
    // The id and isNew are copies taken when Of was called, so they can still be read after the
    // dialog has closed. The name field and close refer to the live dialog and must not be used
    // after it is gone.
    QString id;
    bool isNew = false;
    TextInput *name = nullptr;
    std::function<bool()> close;

    static NodeDialog Of(GameObject *dialog)
    {
        // A dialog of neither type gives an empty value. Its name is then null, which the tests
        // assert on before using the rest, since calling an empty close would throw.
        if (auto *person = PersonDialogController::Of(dialog))
            return {person->_personId, person->_isNew, person->_name, [person] { return person->Close_OnClick(); }};
        if (auto *d = dialog->GetComponent<LinkNodeDialog>())
            return {d->_nodeId, d->_isNew, d->_name, [d] { return d->Close_OnClick(); }};
        return {};
    }
};

// p0 is the father of p1 and p2 and the spouse of p3; p4 stands apart. Relation r holds p0 and p1,
// relation s p1 and p4; groups g and h both list p0, h twice.
const char *kFamily = R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64,"Mode":1},
 "Persons":[
  {"ID":"p0","Name":"Zero","ObjectScale":1,"x":-300,"y":400,"SpouseID":"p3"},
  {"ID":"p1","Name":"One","ObjectScale":1,"x":-300,"y":100,"FatherID":"p0"},
  {"ID":"p2","Name":"Two","ObjectScale":1,"x":0,"y":100,"FatherID":"p0","MotherID":"p3"},
  {"ID":"p3","Name":"Three","ObjectScale":1,"x":300,"y":400,"SpouseID":"p0"},
  {"ID":"p4","Name":"Four","ObjectScale":1,"x":300,"y":100}],
 "Relations":[
  {"ID":"r","Name":"knows","ObjectScale":1,"x":-300,"y":250,"Persons":[{"PersonID":"p0"},{"PersonID":"p1"}]},
  {"ID":"s","Name":"likes","ObjectScale":1,"x":0,"y":-100,"Persons":[{"PersonID":"p1"},{"PersonID":"p4"}]}],
 "Groups":[
  {"ID":"g","Name":"G","ObjectScale":1,"personIDs":["p0","p1"]},
  {"ID":"h","Name":"H","ObjectScale":1,"personIDs":["p4","p0","p2","p0"]}]})";

class NodeMenusTest : public DialogsFixture
{
protected:
    DiagramEdits &edits() { return common()->edits(); }

    // An id that is not in the list gives an empty object, and the delete cases use that to see
    // that a node is gone.
    static QJsonObject ById(const QJsonObject &text, const char *list, const QString &id)
    {
        for (const QJsonValue &v : text[list].toArray())
            if (v["ID"].toString() == id)
                return v.toObject();
        return {};
    }
    // Keeps the stored order and any repeated id, so that a comparison also checks the order of
    // the ends.
    static QStringList Ends(const QJsonObject &relation)
    {
        QStringList out;
        for (const QJsonValue &e : relation["Persons"].toArray())
            out << e["PersonID"].toString();
        return out;
    }
    // Repeats are kept here too, which the case of group h depends on, as it lists p0 twice.
    static QStringList Members(const QJsonObject &group)
    {
        QStringList out;
        for (const QJsonValue &m : group["personIDs"].toArray())
            out << m.toString();
        return out;
    }

    GameObject *Node(NodeKind kind, const QString &id) { return edits().nodeOf(kind, id); }

    // A new node lies in what the user sees of the canvas and covers no other node.
    void ExpectInViewAndApart(GameObject *node)
    {
        // An assertion here ends only this helper; the calling test goes on to its next line.
        ASSERT_TRUE(node);
        const QRectF box = LineControler::LineContext::BodyBox(node, nullptr);
        ASSERT_FALSE(box.isNull());
        const double height = engine.screenSize().height();
        const QRectF area = BackgroundController::VisibleArea();
        // The visible area measures y from the top and ScreenToWorldPoint from the bottom, so y is
        // turned over first: on a screen 1920 high, 100 from the top becomes 1820.
        auto world = [&](QPointF p) { return Camera::main().ScreenToWorldPoint({p.x(), height - p.y()}); };
        // With y turned over, the area's top left corner has the larger y in the world and the
        // rectangle comes out with a negative height; normalized makes it positive.
        EXPECT_TRUE(QRectF(world(area.topLeft()), world(area.bottomRight())).normalized().contains(box));
        // Only persons and relations are collected. A new node lying over the area of a group is
        // not counted as covering it.
        std::vector<GameObject *> others;
        for (auto *p : common()->GetPersons())
            others.push_back(p->gameObject());
        for (auto *r : common()->GetRelations())
            others.push_back(r->gameObject());
        for (GameObject *other : others)
            if (other != node) {
                EXPECT_FALSE(LineControler::LineContext::BodyBox(other, nullptr).intersects(box)) << "covers another";
            }
    }
    // Selects the node as a tap does; its buttons show on the next frame.
    void Select(GameObject *node)
    {
        ASSERT_TRUE(node);
        common()->ClearAllObjectsSelect();
        node->GetComponent<NodeController>()->isSelected = true;
        Frames(2);
    }
    GameObject *ShownButton(GameObject *node, const char *name)
    {
        // Several layers of a node can have a button of the same name, so only one that is really
        // on show counts. Null means that no shown layer has it, as for a node that is not
        // selected.
        for (GameObject *layer : node->GetComponent<NodeController>()->layers())
            if (layer && layer->activeSelf())
                if (GameObject *b = layer->Find(QString::fromLatin1(name)); b && b->activeInHierarchy())
                    return b;
        return nullptr;
    }
    // In the delete question button 0 is yes and button 1 is no. The count is asserted first, so a
    // message with a single button can only be answered with 0.
    void Answer(int button)
    {
        GameObject *buttons = engine.FindByPath("MsgCanvas/MsgBox/Box/Buttons");
        ASSERT_TRUE(buttons && MessageHelper::IsMsgCanvasOn());
        ASSERT_GT(buttons->childCount(), button);
        buttons->child(button)->GetComponent<Button>()->Click();
        Frames(1);
    }
    GameObject *MenuTile(const char *name)
    {
        return engine.FindByPath(QString("Canvas/MainMenu/NodeMenu/") + name);
    }
};

// Each case deletes through the node's own delete button and answers the question.
TEST_F(NodeMenusTest, DeletingClearsWhatNamesTheNodeAndNoChangesNothing)
{
    struct Step
    {
        NodeKind kind;
        const char *id;
    };
    struct Case
    {
        const char *name;
        // Carried out in this order, each with a question of its own and an undo step of its own.
        std::vector<Step> deletes;
        bool yes;
        std::function<void(const QJsonObject &)> check;
    };
    const Case cases[] = {
        {"father of two and spouse of a third",
         {{NodeKind::Person, "p0"}},
         true,
         [](const QJsonObject &t) {
             EXPECT_TRUE(ById(t, "Persons", "p0").isEmpty());
             // A cleared id and a missing key both read as an empty string here, so this does not
             // fix which of the two is stored.
             EXPECT_EQ(ById(t, "Persons", "p1")["FatherID"].toString(), "");
             EXPECT_EQ(ById(t, "Persons", "p2")["FatherID"].toString(), "");
             // Only the links to p0 go: p2 loses its father but keeps p3 as its mother.
             EXPECT_EQ(ById(t, "Persons", "p2")["MotherID"].toString(), "p3");
             EXPECT_EQ(ById(t, "Persons", "p3")["SpouseID"].toString(), "");
             EXPECT_EQ(t["Persons"].toArray().size(), 4);
         }},
        {"one end of a relation, then the other",
         {{NodeKind::Person, "p0"}, {NodeKind::Person, "p1"}},
         true,
         [](const QJsonObject &t) {
             // Relations stay with fewer ends, also with none.
             EXPECT_EQ(Ends(ById(t, "Relations", "r")), QStringList());
             // Deleting p1 also reaches relation s, which held p1 and p4 and keeps p4.
             EXPECT_EQ(Ends(ById(t, "Relations", "s")), QStringList({"p4"}));
             EXPECT_EQ(t["Relations"].toArray().size(), 2);
         }},
        {"member of several groups",
         {{NodeKind::Person, "p0"}},
         true,
         [](const QJsonObject &t) {
             EXPECT_EQ(Members(ById(t, "Groups", "g")), QStringList({"p1"}));
             // The first place only, as a group listing a person twice has always been read.
             EXPECT_EQ(Members(ById(t, "Groups", "h")), QStringList({"p4", "p2", "p0"}));
         }},
        {"a relation and a group",
         {{NodeKind::Relation, "r"}, {NodeKind::Group, "h"}},
         true,
         [](const QJsonObject &t) {
             EXPECT_TRUE(ById(t, "Relations", "r").isEmpty());
             EXPECT_TRUE(ById(t, "Groups", "h").isEmpty());
             // Removing a relation or a group takes none of its persons along; the diagram had
             // five and keeps five.
             EXPECT_EQ(t["Persons"].toArray().size(), 5);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open(QString::fromUtf8(kFamily));
        const QJsonObject before = Stored();
        int steps = 0;
        for (const Step &s : c.deletes) {
            GameObject *node = Node(s.kind, QString::fromLatin1(s.id));
            Select(node);
            GameObject *del = ShownButton(node, "MenuDelete");
            ASSERT_TRUE(del);
            del->GetComponent<Button>()->Click();
            // Asked first: nothing has changed yet.
            EXPECT_TRUE(Node(s.kind, QString::fromLatin1(s.id)));
            Answer(0);
            EXPECT_FALSE(Node(s.kind, QString::fromLatin1(s.id)));
            // After p0 and then p1 the stack holds 2, although deleting p1 also changed both
            // relations and group g.
            EXPECT_EQ(edits().stack().count(), ++steps) << "one step for a delete and all it clears";
        }
        Frames(4);
        c.check(Stored());
        // Undo returns false when no step is left, which ends the loop after as many rounds as
        // there were deletes.
        while (edits().Undo()) {
        }
        Frames(4);
        EXPECT_EQ(Stored(), before) << "undo brings everything back";
    }

    // "no", from the button and from the Delete key, changes nothing.
    Open(QString::fromUtf8(kFamily));
    const QJsonObject before = Stored();
    GameObject *node = Node(NodeKind::Person, "p0");
    Select(node);
    ShownButton(node, "MenuDelete")->GetComponent<Button>()->Click();
    Answer(1);
    // Needs no new Select: refusing the question left p0 selected, so the key asks about the same
    // node.
    engine.input().KeyPress(Qt::Key_Delete);
    Frames(1);
    Answer(1);
    Frames(4);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(edits().stack().count(), 0);
    // Not while the help covers the canvas.
    common()->OpenHelpDialog();
    Frames(1);
    engine.input().KeyPress(Qt::Key_Delete);
    Frames(1);
    // p0 is still selected under the help, so it is the open help that keeps the question away and
    // not an empty selection. The same key asks again once the help is gone.
    EXPECT_FALSE(MessageHelper::IsMsgCanvasOn());
    GameObject::FindWithTag(EditorTags::DialogHelp)->Destroy();
    Frames(1);
    // The Delete key asks about the selected node like its button.
    engine.input().KeyPress(Qt::Key_Delete);
    Frames(1);
    Answer(0);
    EXPECT_FALSE(Node(NodeKind::Person, "p0"));
}

TEST_F(NodeMenusTest, NewNodesAppearInViewApartHiddenSelectedAndInTheirDialog)
{
    struct Case
    {
        const char *tile;
        NodeKind kind;
        const QString &dialog;
    };
    const Case cases[] = {
        {"MenuPersonNew", NodeKind::Person, EditorTags::DialogEditPerson},
        {"MenuRelationNew", NodeKind::Relation, EditorTags::DialogEditRelation},
        {"MenuGroupNew", NodeKind::Group, EditorTags::DialogEditGroup},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tile);
        Open(PersonsText(3));
        // The state to return to, both when the new node is dropped and when the named one is
        // undone.
        const QJsonObject before = Stored();
        GameObject *tile = MenuTile(c.tile);
        ASSERT_TRUE(tile);
        // The rectangle has its origin at the top left, while Tap counts y from the bottom, so the
        // height is turned over below. The point lies 4 inside the left edge, halfway down.
        const QRectF r = *tile->screenRect();
        // Tapped at the button's very edge.
        Tap({r.left() + 4, engine.screenSize().height() - r.center().y()});

        GameObject *dialog = GameObject::FindWithTag(c.dialog);
        ASSERT_TRUE(dialog);
        NodeDialog opened = NodeDialog::Of(dialog);
        ASSERT_TRUE(opened.name);
        EXPECT_TRUE(opened.isNew);
        GameObject *node = Node(c.kind, opened.id);
        ASSERT_TRUE(node);
        ExpectInViewAndApart(node);
        auto *controller = node->GetComponent<NodeController>();
        EXPECT_TRUE(controller->isSelected);
        // Looked at here and again after one more frame, because the node's own update might show
        // its layers again.
        for (GameObject *layer : controller->layers())
            EXPECT_FALSE(layer->activeSelf()) << "hidden while its dialog is up";
        Frames(1);
        EXPECT_TRUE(common()->IsOpenedDialog());
        for (GameObject *layer : controller->layers())
            EXPECT_FALSE(layer->activeSelf()) << "still hidden a frame later";

        // Closed at once: the node is gone and leaves no step.
        ASSERT_TRUE(opened.close());
        Frames(4);
        EXPECT_FALSE(Node(c.kind, opened.id));
        // Comparing the whole diagram also catches a change that making and dropping the node may
        // have left in other records.
        EXPECT_EQ(Stored(), before);
        EXPECT_FALSE(edits().canUndo());

        // Named, it stays, shows, and making it with its name is one step.
        TapObject(tile);
        dialog = GameObject::FindWithTag(c.dialog);
        Frames(1);
        opened = NodeDialog::Of(dialog);
        const QString id = opened.id;
        opened.name->SetText("Named");
        ASSERT_TRUE(opened.close());
        Frames(4);
        node = Node(c.kind, id);
        ASSERT_TRUE(node);
        const auto layers = node->GetComponent<NodeController>()->layers();
        // One layer on show is enough, since a node may keep its others hidden.
        EXPECT_TRUE(std::any_of(layers.begin(), layers.end(), [](GameObject *l) { return l->activeSelf(); }));
        EXPECT_EQ(edits().stack().count(), 1);
        // The next one made stands apart from it, also in view.
        TapObject(tile);
        opened = NodeDialog::Of(GameObject::FindWithTag(c.dialog));
        ASSERT_TRUE(opened.name);
        // The named node is now among those compared, so the place it took must not be given out a
        // second time.
        ExpectInViewAndApart(Node(c.kind, opened.id));
        ASSERT_TRUE(opened.close());
        Frames(4);
        // The second node was closed without a name and left no step, so this one undo reaches the
        // named node and brings back the diagram from before.
        ASSERT_TRUE(edits().Undo());
        Frames(4);
        EXPECT_EQ(Stored(), before);
    }
}

TEST_F(NodeMenusTest, EditingAnExistingNodeIsOneStepAndAnEmptyNameKeepsTheDialogOpen)
{
    Open(PersonsText(2));
    GameObject *node = Node(NodeKind::Person, "p1");
    Select(node);
    ShownButton(node, "MenuEdit")->GetComponent<Button>()->Click();
    GameObject *dialog = GameObject::FindWithTag(EditorTags::DialogEditPerson);
    ASSERT_TRUE(dialog);
    Frames(1);
    auto *opened = PersonDialogController::Of(dialog);
    ASSERT_TRUE(opened);
    auto *input = opened->_name;
    EXPECT_EQ(input->text(), "Person 1");
    EXPECT_FALSE(opened->_isNew);

    // An existing node whose name was cleared is refused here, whereas a new node closed untouched
    // is let go and removed.
    input->SetText("");
    EXPECT_FALSE(opened->Close_OnClick());
    EXPECT_TRUE(MessageHelper::IsMsgCanvasOn());
    EXPECT_EQ(opened->_nameBackground->color(), PersonDialogController::kNameRequiredColor);
    Answer(0);
    EXPECT_TRUE(GameObject::FindWithTag(EditorTags::DialogEditPerson)) << "the dialog stays open";

    input->SetText("Renamed");
    ASSERT_TRUE(opened->Close_OnClick());
    Frames(2);
    EXPECT_FALSE(GameObject::FindWithTag(EditorTags::DialogEditPerson));
    EXPECT_EQ(node->GetComponent<PersonController>()->person().Name, "Renamed");
    // The refused close added nothing: clearing the name, being refused and renaming count as one
    // step.
    EXPECT_EQ(edits().stack().count(), 1);

    // Opened and closed unchanged: no step; the node stays.
    Select(node);
    ShownButton(node, "MenuEdit")->GetComponent<Button>()->Click();
    Frames(1);
    ASSERT_TRUE(PersonDialogController::Of(GameObject::FindWithTag(EditorTags::DialogEditPerson))->Close_OnClick());
    Frames(2);
    // This is still the step from the renaming. The unchanged visit added none, so the undo below
    // gives back the old name.
    EXPECT_EQ(edits().stack().count(), 1);
    EXPECT_TRUE(Node(NodeKind::Person, "p1"));
    ASSERT_TRUE(edits().Undo());
    EXPECT_EQ(node->GetComponent<PersonController>()->person().Name, "Person 1");
}

TEST_F(NodeMenusTest, ButtonsAndLayoutsBuiltOnFirstNeedStillAct)
{
    Open(PersonsText(2));
    GameObject *node = Node(NodeKind::Person, "p1");
    auto *person = node->GetComponent<PersonController>();
    // An unselected node holds no buttons, and a person only the layout it shows.
    EXPECT_FALSE(node->Find("PersonMinCanvas/MenuEdit"));
    EXPECT_EQ(node->Find("PersonCanvas")->childCount(), 0);
    // Each layout's pair is built when it is first shown selected, and gets the menus' actions.
    for (PersonDisplayType type : {PersonDisplayType::NameAndImage, PersonDisplayType::StringHorizontal,
                                   PersonDisplayType::NameAndImage}) {
        // The display type is set straight on the document and not through a session, so switching
        // layouts adds no undo step and the count at the end can be 0.
        Person shown = person->person();
        shown.DisplayType = type;
        common()->edits().document().setRecord(shown);
        // The node has to take on the new layout in the next frame, before it is selected and
        // asked for its buttons.
        common()->isForceUpdate = true;
        Frames(1);
        Select(node);
        // NameAndImage comes round twice, so the third round checks that a layout left and shown
        // again still has buttons that act.
        GameObject *edit = ShownButton(node, "MenuEdit");
        ASSERT_TRUE(edit) << int(type);
        // Must follow the layout: the button named here is the one now on show and not the one
        // from the round before.
        EXPECT_EQ(person->menuEdit(), edit);
        ASSERT_TRUE(edit->GetComponent<Button>()) << int(type);
        edit->GetComponent<Button>()->Click();
        auto *dialog = PersonDialogController::Of(GameObject::FindWithTag(EditorTags::DialogEditPerson));
        ASSERT_TRUE(dialog) << int(type);
        Frames(1);
        EXPECT_EQ(dialog->_name->text(), "Person 1");
        ASSERT_TRUE(dialog->Close_OnClick());
        Frames(2);
        // Looked up again without a new Select, so the node must still be selected, and its
        // buttons on show, once the dialog has closed.
        GameObject *del = ShownButton(node, "MenuDelete");
        ASSERT_TRUE(del && del->GetComponent<Button>()) << int(type);
        del->GetComponent<Button>()->Click();
        ASSERT_TRUE(MessageHelper::IsMsgCanvasOn()) << int(type);
        Answer(1);
        EXPECT_TRUE(Node(NodeKind::Person, "p1"));
    }
    // Three rounds of opening a dialog unchanged and refusing a delete leave no step behind.
    EXPECT_EQ(edits().stack().count(), 0);
}

TEST_F(NodeMenusTest, MenuButtonsOpenTheirDialogsAndFitTheScreen)
{
    for (QSize screen : {QSize(1080, 1920), QSize(720, 1280)}) {
        SCOPED_TRACE(screen.width());
        // Set before the diagram is opened, so that the menu is measured at this size.
        engine.SetScreenSize(screen);
        Open(PersonsText(1));
        for (const char *name : {"MenuBackground", "MenuConfigDiagram"}) {
            auto *b = MenuTile(name)->GetComponent<Button>();
            EXPECT_TRUE(b->interactable()) << name;
            b->Click();
            const char *tag =
                std::string(name) == "MenuBackground" ? "DialogBackground" : "DialogConfigDiagram";
            GameObject *dialog = GameObject::FindWithTag(tag);
            ASSERT_TRUE(dialog) << name;
            // Takes the dialog away and lets a frame pass before the next tile is clicked.
            dialog->Destroy();
            Frames(1);
        }
        for (const char *name : {"MenuPersonNew", "MenuRelationNew", "MenuGroupNew"})
            EXPECT_TRUE(MenuTile(name)->GetComponent<Button>()->interactable()) << name;

        // Nothing in the main menu overlaps, and all of it is on the screen.
        std::vector<std::pair<QString, QRectF>> parts;
        for (const char *name :
             {"MenuPersonNew", "MenuRelationNew", "MenuGroupNew", "MenuBackground", "MenuConfigDiagram"})
            parts.emplace_back(name, *MenuTile(name)->screenRect());
        for (const char *name : {"ScaleSlider", "NeutralButton"})
            parts.emplace_back(name, *engine.FindByPath(QString("Canvas/MainMenu/") + name)->screenRect());
        // A part may reach right up to the border, as contains accepts rectangles that share an
        // edge with the screen.
        const QRectF shown(QPointF(0, 0), QSizeF(screen));
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(shown.contains(parts[i].second)) << parts[i].first.toStdString();
            // Starting after i compares each pair once: seven parts give 21 pairs. Parts that
            // merely touch pass, since intersects needs a common area.
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].second.intersects(parts[j].second))
                    << parts[i].first.toStdString() << " and " << parts[j].first.toStdString();
        }
    }
}

} // namespace
