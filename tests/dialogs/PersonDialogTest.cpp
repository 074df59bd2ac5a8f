/*
 * Tests drive the person dialog through its own controls and handlers, then compare the diagram's
 * stored JSON with what it was or should have become. The static helpers of the dialog are checked
 * without a scene; the rest run on the fixture, where a test loads diagram text, opens a dialog
 * with Edit, New or OpenNodeDialog, changes something, closes it and runs frames before it reads
 * the store. What is done between opening and closing has to end as one undo step, or none if
 * nothing counted as a change, so several tests also look at the undo stack. The language and the
 * message canvas are reached through static calls, so a test that turns one on also turns it off.
 */
#include "DialogsFixture.h"

#include "dialogs/LinkNodeDialogs.h"
#include "dialogs/PersonDialogController.h"
#include "editor/DiagramEdits.h"
#include "editor/DiagramJson.h"
#include "editor/EditorTags.h"
#include "editor/PersonController.h"
#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/Slider.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"
#include "ui/MessageHelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace relmap::test {

namespace {

using Dialog = PersonDialogController;

// p0 and p3 are spouses; p1 is unnamed; p2's father is p0. Mode 1 is a family tree.
QString Family(int mode)
{
    // The %1 is the mode. The mother of p2, "gone", names no person in the list: the dialog has to
    // show such a link as the none entry and still leave it in the record. The 1.5 of p2 reads as
    // 15 on the slider, which counts in tenths.
    return QStringLiteral(R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64,"Mode":%1},
 "Persons":[
  {"ID":"p0","Name":"Zero","ObjectScale":1,"x":-300,"y":400,"SpouseID":"p3"},
  {"ID":"p1","Name":"","ObjectScale":1,"x":-300,"y":100},
  {"ID":"p2","Name":"Two","ObjectScale":1.5,"x":0,"y":100,"FatherID":"p0","MotherID":"gone"},
  {"ID":"p3","Name":"Three","ObjectScale":1,"x":300,"y":400,"SpouseID":"p0"},
  {"ID":"p4","Name":"Four","ObjectScale":1,"x":300,"y":100}]})")
        .arg(mode);
}

// Unnamed persons are listed by the English text for them.
class PersonDialogTest : public DialogsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and the language goes on top; TearDown takes them down
        // in the opposite order.
        DialogsFixture::SetUp();
        ASSERT_TRUE(Localization::Install(SystemLanguage::English));
    }
    void TearDown() override
    {
        Localization::Uninstall();
        DialogsFixture::TearDown();
    }
    DiagramEdits &edits() { return common()->edits(); }

    // Reads from the stored diagram, not from the dialog's own person, so it tells what closing
    // has written. An unknown id gives an empty object, whose fields all read as empty strings.
    QJsonObject Person(const char *id)
    {
        for (const QJsonValue &v : Stored()["Persons"].toArray())
            if (v["ID"].toString() == QLatin1String(id))
                return v.toObject();
        return {};
    }
    // The dialog of an existing person, opened as its edit button does.
    Dialog *Edit(const char *id)
    {
        // Googletest's ASSERT macros need a function that returns void, so a missing node is
        // reported with EXPECT and handed back as null; callers assert on the result where they
        // need to.
        GameObject *node = edits().nodeOf(NodeKind::Person, QString::fromLatin1(id));
        EXPECT_TRUE(node);
        if (!node)
            return nullptr;
        // The old selection goes first, so that the node marked next is the only one selected when
        // the dialog opens.
        common()->ClearAllObjectsSelect();
        node->GetComponent<NodeController>()->isSelected = true;
        // The session is begun before the dialog opens, so that every change made in it falls into
        // the same undo step.
        edits().BeginSession(QStringLiteral("edit person"));
        Dialog *dialog = Dialog::Of(common()->OpenPersonDialog(false));
        Frames(1);
        return dialog;
    }
    // Goes through the real menu button, so no session is begun here by hand. The click returns
    // nothing, which is why the dialog is then found by its tag.
    Dialog *New()
    {
        engine.FindByPath("Canvas/MainMenu/NodeMenu/MenuPersonNew")->GetComponent<Button>()->Click();
        Frames(1);
        return Dialog::Of(GameObject::FindWithTag(EditorTags::DialogEditPerson));
    }
    // The handler takes no argument, so the text has to be in the field before it is called.
    static void Type(TextInput *input, const QString &text, Dialog *dialog, void (Dialog::*onEnd)())
    {
        input->SetText(text);
        (dialog->*onEnd)();
    }
};

} // namespace

TEST(PersonDialogMath, TypedSizeKeepsTheBoundsAndGivesOneForTheRest)
{
    // Both bounds, 0.3 and 2, are themselves accepted. A size outside them is not moved to the
    // nearest bound: "0.29" gives 1, not 0.3. The words "inf" and "nan" are listed because number
    // parsing can accept them, and they too must give 1.
    const std::pair<const char *, float> cases[] = {{"0.3", 0.3f}, {"2", 2.0f},  {"1.5", 1.5f}, {" 0.75 ", 0.75f},
                                                    {"0.29", 1},   {"2.01", 1},  {"abc", 1},    {"", 1},
                                                    {"-1", 1},     {"inf", 1},   {"nan", 1}};
    for (const auto &[text, expected] : cases)
        EXPECT_FLOAT_EQ(Dialog::ScaleFromText(QString::fromLatin1(text)), expected) << text;
}

TEST(PersonDialogMath, FamilyListSkipsTheEditedPersonAndNamesTheUnnamed)
{
    // A plain TEST has no fixture to install the language, so this one does it here and removes it
    // at the end.
    ASSERT_TRUE(Localization::Install(SystemLanguage::English));
    std::vector<relmap::Person> persons(3);
    persons[0].ID = "a", persons[0].Name = "Ann";
    persons[1].ID = "b";
    persons[2].ID = "me", persons[2].Name = "Me";
    // The none entry takes index 0 and the edited person is left out, so the others follow from 1
    // in their own order: "b", second in the vector, ends up at index 2.
    const auto list = Dialog::makeDropdownList("(none)", "me", persons);
    const std::vector<Dialog::IDList> expected = {{"", "(none)"}, {"a", "Ann"}, {"b", "(No Name)"}};
    EXPECT_EQ(list, expected);
    EXPECT_EQ(Dialog::findIndexFromDropdown(list, "b"), 2);
    // An id that is not in the list and an empty id both fall back to the none entry. The other
    // direction matches it: an index outside the list, here -1 or 3 for three entries, gives the
    // empty id.
    EXPECT_EQ(Dialog::findIndexFromDropdown(list, "gone"), 0);
    EXPECT_EQ(Dialog::findIndexFromDropdown(list, ""), 0);
    EXPECT_EQ(Dialog::findSelectIdFromDropdown(list, 1), "a");
    EXPECT_EQ(Dialog::findSelectIdFromDropdown(list, 0), "");
    EXPECT_EQ(Dialog::findSelectIdFromDropdown(list, -1), "");
    EXPECT_EQ(Dialog::findSelectIdFromDropdown(list, 3), "");
    Localization::Uninstall();
}

TEST_F(PersonDialogTest, LoadsEveryControlAndOpeningAndClosingChangesNothing)
{
    Open(Family(1));
    // Taken after loading, so the comparison at the end is between two stored forms and not with
    // the text that was loaded.
    const QJsonObject before = Stored();
    Dialog *d = Edit("p2");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->_name->text(), "Two");
    EXPECT_EQ(d->_sizeInput->text(), "1.5");
    EXPECT_DOUBLE_EQ(d->_sizeSlider->value(), 15);
    EXPECT_EQ(d->_father->captionText(), "Zero");
    EXPECT_EQ(d->_mother->value(), 0) << "an id that names no person shows the none entry";
    // Five persons less the edited one, plus the none entry, make five.
    EXPECT_EQ(d->_spouse->options().size(), 5) << "the none entry and every other person";
    EXPECT_FALSE(d->_spouse->options().contains("Two"));
    EXPECT_TRUE(d->_spouse->options().contains("(No Name)"));
    EXPECT_TRUE(d->_familyTreePart->activeSelf());
    EXPECT_FALSE(d->isChanged());
    ASSERT_TRUE(d->Close_OnClick());
    Frames(2);
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(edits().canUndo());
}

// A stored size between the slider's steps (the slider moves in tenths) is shown and kept as it is
// by every node dialog: filling the slider must not round the record.
TEST_F(PersonDialogTest, ASizeBetweenTheSlidersStepsSurvivesOpeningAndClosing)
{
    const std::pair<NodeKind, const char *> nodes[] = {
        {NodeKind::Person, "p"}, {NodeKind::Relation, "r"}, {NodeKind::Group, "g"}};
    for (const auto &[kind, id] : nodes) {
        SCOPED_TRACE(id);
        // On a slider of tenths 1.55 would be 15.5, between two steps. Were the slider's value
        // written back on opening, the record would become 1.5 or 1.6 and the comparison below
        // would fail.
        Open(QStringLiteral(R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64},
 "Persons":[{"ID":"p","Name":"P","ObjectScale":1.55}],
 "Relations":[{"ID":"r","Name":"R","ObjectScale":1.55,"y":300}],
 "Groups":[{"ID":"g","Name":"G","ObjectScale":1.55,"personIDs":["p"]}]})"));
        const QJsonObject before = Stored();
        GameObject *root = OpenNodeDialog(kind, id);
        ASSERT_TRUE(root);
        // A person's dialog and the one for relations and groups are different components, so one
        // of these two pointers is null and the checks below use the other.
        Dialog *person = Dialog::Of(root);
        auto *link = root->GetComponent<LinkNodeDialog>();
        EXPECT_EQ((person ? person->_sizeInput : link->_sizeInput)->text(), "1.55");
        EXPECT_TRUE(person ? person->Close_OnClick() : link->Close_OnClick());
        Frames(2);
        EXPECT_EQ(Stored(), before);
        EXPECT_FALSE(edits().canUndo());
    }
}

// Typing into a family dropdown's list narrows it; the entry tapped among the narrowed ones names the
// right person, also one of two unnamed ones, and clearing the text brings every entry back.
TEST_F(PersonDialogTest, FamilyDropdownsNarrowToWhatIsTypedAndSetTheChosenPerson)
{
    Open(QStringLiteral(R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64,"Mode":1},"Persons":[
  {"ID":"k","Name":"山田 花子","ObjectScale":1,"x":-300,"y":400},
  {"ID":"u1","Name":"","ObjectScale":1,"x":-300,"y":100},
  {"ID":"me","Name":"Me","ObjectScale":1,"x":0,"y":100},
  {"ID":"t","Name":"ヤマダ 太郎","ObjectScale":1,"x":300,"y":400},
  {"ID":"u2","Name":"","ObjectScale":1,"x":300,"y":100}]})"));
    Dialog *d = Edit("me");
    ASSERT_TRUE(d);
    // With "me" left out the entries are: none 0, k 1, u1 2, t 3, u2 4. This copy is compared at
    // the end, since filtering may hide rows but must not change the options.
    const QStringList all = d->_father->options();
    auto choose = [this](Dropdown *dropdown, const QString &typed, int row) {
        dropdown->Show();
        Frames(1);
        EXPECT_TRUE(dropdown->filterInput()) << "family dropdowns take a filter";
        if (!dropdown->filterInput())
            return std::vector<int>();
        dropdown->filterInput()->SetText(typed);
        Frames(1);
        // These are option indices, not row numbers, and the item objects are named by them. "no
        // name" leaves 2 and 4; row 1 is therefore Item4, which is u2. Taking the row for the
        // index would pick the wrong person.
        const std::vector<int> shown = dropdown->shownOptions();
        // With too few matches nothing is clicked, and the size of the returned list makes the
        // caller's check fail.
        if (row < int(shown.size()))
            dropdown->list()
                ->Find(QStringLiteral("Panel/List/Viewport/Content/Item%1").arg(shown[size_t(row)]))
                ->GetComponent<Button>()
                ->Click();
        return shown;
    };
    EXPECT_EQ(choose(d->_father, QStringLiteral("やまだ"), 0).size(), 1u) << "katakana found by hiragana";
    EXPECT_EQ(d->person().FatherID, "t");
    EXPECT_EQ(choose(d->_mother, QStringLiteral("no name"), 1).size(), 2u);
    EXPECT_EQ(d->person().MotherID, "u2");
    EXPECT_EQ(choose(d->_spouse, QStringLiteral("花子"), 0).size(), 1u);
    EXPECT_EQ(d->person().SpouseID, "k");

    d->_father->Show();
    Frames(1);
    // Text that matches nothing is followed at once by empty text, with no frame between, so the
    // list has to recover from having no rows at all.
    d->_father->filterInput()->SetText(QStringLiteral("zz"));
    d->_father->filterInput()->SetText(QString());
    EXPECT_EQ(d->_father->shownOptions().size(), size_t(all.size()));
    d->_father->Hide();
    EXPECT_EQ(d->_father->options(), all) << "the entries and their order stay";
    ASSERT_TRUE(d->Close_OnClick());
    Frames(2);
    // The link was chosen in the dialog of "me" alone; closing has to write it on the other person
    // too.
    EXPECT_EQ(Person("k")["SpouseID"].toString(), "me");
}

TEST_F(PersonDialogTest, ACorrelationDiagramHidesTheFamilyAndKeepsItsLinks)
{
    Open(Family(0));
    Dialog *d = Edit("p2");
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->_familyTreePart->activeSelf());
    // The rename makes this a real change, so the record is written at close. Without it the test
    // would not show that hidden family links, the dangling one included, survive a save.
    Type(d->_name, "Renamed", d, &Dialog::Name_OnEndEdit);
    ASSERT_TRUE(d->Close_OnClick());
    Frames(2);
    EXPECT_EQ(Person("p2")["FatherID"].toString(), "p0");
    EXPECT_EQ(Person("p2")["MotherID"].toString(), "gone");
}

TEST_F(PersonDialogTest, ANewPersonGoesAtCloseUnlessSomethingCountedAsAChange)
{
    struct Case
    {
        const char *what;
        std::function<void(Dialog *)> act;
        bool kept;
    };
    // The picture shape alone does not count as a change, so that person is dropped like an
    // untouched one. The framed case also types a name, because a changed person without one
    // cannot be closed.
    const Case cases[] = {
        {"closed at once", [](Dialog *) {}, false},
        {"only the picture shape", [](Dialog *d) { d->_imageType->SetValue(2); }, false},
        {"named", [](Dialog *d) { Type(d->_name, "New", d, &Dialog::Name_OnEndEdit); }, true},
        {"framed and named",
         [](Dialog *d) {
             d->_isFrame->SetIsOn(!d->_isFrame->isOn());
             Type(d->_name, "Framed", d, &Dialog::Name_OnEndEdit);
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Open(Family(1));
        const QJsonObject before = Stored();
        Dialog *d = New();
        ASSERT_TRUE(d);
        // Copied while the dialog is up: after closing, the node is looked up again by this id,
        // and a dropped person has none.
        const QString id = d->_personId;
        c.act(d);
        Frames(2);
        auto *node = edits().nodeOf(NodeKind::Person, id)->GetComponent<PersonController>();
        for (GameObject *layer : node->layers())
            EXPECT_FALSE(layer->activeSelf()) << "hidden while its dialog is up";
        ASSERT_TRUE(d->Close_OnClick());
        EXPECT_FALSE(MessageHelper::IsMsgCanvasOn());
        Frames(2);
        GameObject *kept = edits().nodeOf(NodeKind::Person, id);
        EXPECT_EQ(bool(kept), c.kept);
        if (kept) {
            // One visible layer is enough here, as opposed to the check above, where every layer
            // has to be hidden.
            const auto layers = kept->GetComponent<PersonController>()->layers();
            EXPECT_TRUE(std::any_of(layers.begin(), layers.end(), [](GameObject *l) { return l->activeSelf(); }));
        }
        // A dropped person leaves no undo step, not even for its creation. For a kept one,
        // creation and edits form a single step, so one undo leads back to the same stored
        // diagram.
        EXPECT_EQ(edits().stack().count(), c.kept ? 1 : 0);
        if (c.kept) {
            ASSERT_TRUE(edits().Undo());
            Frames(2);
        }
        EXPECT_EQ(Stored(), before);
    }
}

TEST_F(PersonDialogTest, AChangedPersonWithoutANameKeepsTheDialogOpen)
{
    Open(Family(1));
    Dialog *d = Edit("p1");
    // p1 has no name in the loaded diagram, so any counted change is enough to make closing
    // refuse.
    d->_isFrame->SetIsOn(!d->_isFrame->isOn());
    EXPECT_FALSE(d->Close_OnClick());
    EXPECT_TRUE(MessageHelper::IsMsgCanvasOn());
    EXPECT_EQ(d->_nameBackground->color(), Dialog::kNameRequiredColor);
    // The message is put away by hand, and the dialog must still be there after it.
    MessageHelper::SetMsgCanvasOn(false);
    EXPECT_TRUE(GameObject::FindWithTag(EditorTags::DialogEditPerson));
}

TEST_F(PersonDialogTest, SizeControlsFollowEachOther)
{
    Open(Family(1));
    Dialog *d = Edit("p4");
    // "0.29" comes after "2", so the expected 1 shows that a refused size resets the person to 1
    // and does not keep the last good value. The slider has to follow each time: 0.3 puts it at 3.
    const std::pair<const char *, float> typed[] = {{"0.3", 0.3f}, {"2", 2}, {"0.29", 1}, {"abc", 1}};
    for (const auto &[text, expected] : typed) {
        Type(d->_sizeInput, text, d, &Dialog::ObjectScale_OnEndEdit);
        EXPECT_FLOAT_EQ(d->person().ObjectScale, expected) << text;
        EXPECT_NEAR(d->_sizeSlider->value(), std::round(expected * 10), 1e-9) << text;
    }
    // Now the other way round: moving the slider has to fill the text field and the person.
    d->_sizeSlider->SetValue(7);
    EXPECT_FLOAT_EQ(d->person().ObjectScale, 0.7f);
    EXPECT_EQ(d->_sizeInput->text(), "0.7");
    ASSERT_TRUE(d->Close_OnClick());
    Frames(2);
    // The size is held as a float, and 0.7f widened to double is not exactly 0.7, hence the
    // tolerance.
    EXPECT_NEAR(Person("p4")["ObjectScale"].toDouble(), 0.7, 1e-6);
    EXPECT_EQ(edits().stack().count(), 1) << "the whole session is one step";
}

TEST_F(PersonDialogTest, TheSpouseIsSettledOnBothSidesAndAThirdLinkIsLeft)
{
    Open(Family(1));
    // p4 takes p0, whose spouse was p3: p0 names p4, p3 still names p0.
    Dialog *d = Edit("p4");
    // The index is looked up from the id in the dialog's own list, as positions depend on which
    // person is being edited.
    d->_spouse->SetValue(Dialog::findIndexFromDropdown(d->_spouses, "p0"));
    ASSERT_TRUE(d->Close_OnClick());
    Frames(2);
    EXPECT_EQ(Person("p4")["SpouseID"].toString(), "p0");
    EXPECT_EQ(Person("p0")["SpouseID"].toString(), "p4");
    EXPECT_EQ(Person("p3")["SpouseID"].toString(), "p0");
    EXPECT_EQ(edits().stack().count(), 1);

    // Cleared again: p0 is free.
    d = Edit("p4");
    // Index 0 is the none entry. p0 names p4 at this point, so clearing p4 has to clear p0 as
    // well.
    d->_spouse->SetValue(0);
    ASSERT_TRUE(d->Close_OnClick());
    Frames(2);
    EXPECT_EQ(Person("p4")["SpouseID"].toString(), "");
    EXPECT_EQ(Person("p0")["SpouseID"].toString(), "");

    // Both sides come back with one undo.
    ASSERT_TRUE(edits().Undo());
    // Only the second session is undone, so p0 and p4 are a pair again, and p0 does not go back to
    // p3.
    Frames(2);
    EXPECT_EQ(Person("p0")["SpouseID"].toString(), "p4");
    EXPECT_EQ(Person("p4")["SpouseID"].toString(), "p0");
}

TEST_F(PersonDialogTest, PictureClearRotateAndDelete)
{
    Open(Family(1));
    Dialog *d = Edit("p4");
    // The sides differ, 4 by 2, so that a quarter turn can be seen in the size: the width becomes
    // 2.
    auto picture = std::make_shared<Texture2D>(QImage(4, 2, QImage::Format_ARGB32));
    d->Image_OnCropped(picture);
    EXPECT_EQ(d->_imageButton->fillTexture(), picture);
    d->ImageRotate_OnClick();
    ASSERT_TRUE(d->person().Picture);
    EXPECT_EQ(d->person().Picture->width(), 2);
    d->Image_Clear();
    EXPECT_FALSE(d->person().Picture);
    // The default image is only what the button shows; the person itself holds no picture after
    // clearing.
    EXPECT_EQ(d->_imageButton->fillTexture(), common()->defaultPersonPictureImage);
    EXPECT_TRUE(d->isChanged());

    // Deleting only asks at first. The test then calls the confirming handler itself in place of
    // an answer to the message.
    d->Delete_OnClick();
    EXPECT_TRUE(MessageHelper::IsMsgCanvasOn());
    d->DeleteConfirmed();
    MessageHelper::SetMsgCanvasOn(false);
    Frames(2);
    EXPECT_FALSE(edits().nodeOf(NodeKind::Person, "p4"));
    EXPECT_FALSE(GameObject::FindWithTag(EditorTags::DialogEditPerson));
    // The deletion is an undo step too, and undoing it has to bring the node back under the same
    // id.
    ASSERT_TRUE(edits().Undo());
    Frames(2);
    EXPECT_TRUE(edits().nodeOf(NodeKind::Person, "p4"));
}

} // namespace relmap::test
