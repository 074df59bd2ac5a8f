/*
 * Tests the list of persons to tick: first the model, which holds entries, ticks, arrows and the
 * filter, then the view that shows it. The view makes row objects for little more than the visible
 * part and reuses them while scrolling, so ticks and arrows have to live in the model and be put
 * back on whichever row shows the person. The view tests therefore scroll or filter away and back,
 * then compare the rows with the IDs the list reports.
 */
#include "DialogsFixture.h"

#include "dialogs/DialogLook.h"
#include "dialogs/PersonListItem.h"
#include "dialogs/PersonListView.h"
#include "dialogs/PersonsListViewController.h"
#include "editor/PersonController.h"
#include "engine/Canvas.h"
#include "engine/Dropdown.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/TextInput.h"

using namespace relmap;
using namespace relmap::test;

namespace {

// IDs follow the position, so the first name gets id0; the tests use this to tie a row to its
// person.
std::vector<PersonListModel::Entry> named(const QStringList &names)
{
    std::vector<PersonListModel::Entry> out;
    for (int i = 0; i < names.size(); ++i)
        out.push_back({QStringLiteral("id%1").arg(i), names[i]});
    return out;
}

TEST(PersonListModel, FilterNarrowsAndKeepsTicks)
{
    PersonListModel m;
    // The ID nobody matches no entry and is dropped, as the ticked IDs below show.
    m.Reset(named({"Anna", "Bob", "anne-marie", "ＡＮＮＡ", "Carl", "アンナ"}), {"id1", "id4", "nobody"});
    EXPECT_EQ(m.TickedIDs(), QStringList({"id1", "id4"}));
    // Blanks around the filter are ignored. The matches are entries 0, 2 and 3.
    m.SetFilter(" ann ");
    ASSERT_EQ(m.shownCount(), 3); // either case, full-width alike
    EXPECT_EQ(m.shownIndex(0), 0);
    EXPECT_EQ(m.shownIndex(1), 2);
    EXPECT_EQ(m.shownIndex(2), 3);
    // Toggle takes a position in the full list, so the third shown entry is first turned into its
    // index, 3.
    m.Toggle(m.shownIndex(2));
    m.SetFilter("アン");
    EXPECT_EQ(m.shownCount(), 1);
    m.SetFilter("");
    EXPECT_EQ(m.shownCount(), 6);
    // List order, whatever order they were ticked in and whether shown or not.
    EXPECT_EQ(m.TickedIDs(), QStringList({"id1", "id3", "id4"}));
    // The index again counts the full list, so entry 3 is the one ticked under the filter above.
    // In the ends it stands second, after id1.
    m.SetArrow(3, ArrowType::EndArrow);
    const std::vector<RelationPerson> ends = m.TickedEnds();
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[1], (RelationPerson{"id3", ArrowType::EndArrow}));
    EXPECT_EQ(m.IndexOf("id5"), 5);
    EXPECT_EQ(m.IndexOf("nobody"), -1);
}

class PersonListTest : public DialogsFixture
{
protected:
    static constexpr float kRow = 100;
    PersonsListViewController *list = nullptr;

    // Opens a diagram without persons, so the rows come only from what a test hands to
    // UpdateListView.
    void Build()
    {
        Open(PersonsText(0));
        GameObject *layer = DialogLook::Layer("DialogPersonList", DialogLook::kDialogOrder);
        list = PersonListView::Build(layer, {900, 1000}, {0, 0}, kRow);
        Frames(1);
    }
    // Counts the active rows only, since the content may also hold row objects that are not in use
    // at the moment.
    int ActiveRows() const
    {
        int n = 0;
        for (GameObject *row : list->_content->children())
            n += row->activeSelf();
        return n;
    }
    QString NameOn(GameObject *row) { return row->Find("Button/Text")->GetComponent<Text>()->text(); }
    ScrollView *Scroll() { return list->GetComponent<ScrollView>(); }
};

TEST_F(PersonListTest, NoPersonsIsAnEmptyListOfHeightZero)
{
    Build();
    // The element type is spelled out because UpdateListView accepts both persons and plain
    // entries, and bare braces would not say which is meant.
    list->UpdateListView(std::vector<PersonController *>(), {});
    Frames(1);
    EXPECT_EQ(list->_content->size().height(), 0);
    EXPECT_EQ(ActiveRows(), 0);
    EXPECT_TRUE(list->_emptyNote->activeSelf());
    EXPECT_TRUE(list->TickedIDs().isEmpty());
}

TEST_F(PersonListTest, RowsOfTheDiagramsPersons)
{
    Open(PersonsText(3));
    GameObject *layer = DialogLook::Layer("DialogPersonList", DialogLook::kDialogOrder);
    list = PersonListView::Build(layer, {900, 1000}, {0, 0}, kRow);
    // Switched on before the list is filled, yet the rows below must come out without arrows. To
    // show them, call this after UpdateListView, as the arrow test does.
    list->SetArrowsShown(true);
    list->UpdateListView(common()->GetPersons(), {"p2"});
    Frames(1);
    EXPECT_EQ(list->_content->size().height(), 3 * kRow);
    const auto rows = GameObject::FindGameObjectsWithTag("ListViewItem");
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        GameObject *row = list->rowAt(i);
        EXPECT_EQ(NameOn(row), QStringLiteral("Person %1").arg(i));
        EXPECT_EQ(row->GetComponent<PersonListItem>()->item.ID, QStringLiteral("p%1").arg(i));
        EXPECT_EQ(row->Find("CheckImage")->activeSelf(), i == 2);
        EXPECT_FALSE(row->Find("LineArrow")->activeSelf());
        // Stacked top to bottom, one row height apart.
        EXPECT_NEAR(row->screenRect()->top() - list->rowAt(0)->screenRect()->top(), i * kRow * 1.0, 0.5);
    }
    EXPECT_FALSE(list->_emptyNote->activeSelf());
}

TEST_F(PersonListTest, TwoThousandPersonsKeepOnlyTheRowsInView)
{
    Build();
    std::vector<PersonListModel::Entry> persons;
    for (int i = 0; i < 2000; ++i)
        persons.push_back({QStringLiteral("p%1").arg(i), QStringLiteral("Person %1").arg(i)});
    list->UpdateListView(persons, {"p1999"});
    Frames(1);
    EXPECT_EQ(list->_content->size().height(), 2000 * kRow);
    // 884 divided by 100 is 8.84, so 9 rows can be in view. With the margins on both sides and one
    // row cut by the edge, this bounds the objects for 2000 persons.
    const int viewRows = int(std::ceil((1000 - 116) / kRow));
    EXPECT_LE(list->rowObjectCount(), viewRows + 2 * PersonsListViewController::kMarginRows + 1);

    // Tap the first row: ticked in the row and in the model.
    TapObject(list->rowAt(0)->Find("Button"));
    EXPECT_TRUE(list->rowAt(0)->Find("CheckImage")->activeSelf());
    EXPECT_TRUE(list->model().entry(0).ticked);

    // Far down, the reused rows show the persons there, the last one ticked as it was given.
    Scroll()->SetOffset({0, 2000 * kRow});
    Frames(1);
    GameObject *last = list->rowAt(1999);
    ASSERT_TRUE(last);
    EXPECT_EQ(NameOn(last), "Person 1999");
    EXPECT_TRUE(last->Find("CheckImage")->activeSelf());
    // rowAt gives null for an entry that no row object shows at present, so callers must check it
    // after scrolling.
    EXPECT_FALSE(list->rowAt(0));
    TapObject(last->Find("Button"));
    EXPECT_FALSE(last->Find("CheckImage")->activeSelf());
    GameObject *before = list->rowAt(1995);
    ASSERT_TRUE(before);
    TapObject(before->Find("Button"));

    // Back at the top the tick of row 0 is still shown on whichever row shows it now.
    Scroll()->SetOffset({0, 0});
    Frames(1);
    EXPECT_TRUE(list->rowAt(0)->Find("CheckImage")->activeSelf());
    // Row 1 was never ticked; a tick here would be left over from a person the same row object
    // showed before.
    EXPECT_FALSE(list->rowAt(1)->Find("CheckImage")->activeSelf());
    EXPECT_LE(list->rowObjectCount(), viewRows + 2 * PersonsListViewController::kMarginRows + 1);
    // p1999 was given ticked and then tapped off, so only the two tapped on remain, in list order.
    EXPECT_EQ(list->TickedIDs(), QStringList({"p0", "p1995"}));
}

TEST_F(PersonListTest, FilterAndArrows)
{
    Build();
    list->UpdateListView(named({"Anna", "Bob", "Annika", "Carl"}), {});
    GameObject *filter = list->gameObject()->parent()->Find("Filter");
    ASSERT_TRUE(filter);
    filter->GetComponent<TextInput>()->SetText("ann");
    Frames(1);
    EXPECT_EQ(ActiveRows(), 2);
    // Under a filter rowAt counts the shown rows: row 1 is Annika, whose place in the full list is
    // 2.
    EXPECT_EQ(NameOn(list->rowAt(1)), "Annika");
    TapObject(list->rowAt(1)->Find("Button"));

    list->SetArrowsShown(true);
    GameObject *arrow = list->rowAt(1)->Find("LineArrow");
    EXPECT_TRUE(arrow->activeSelf());
    // Set through the row's own dropdown, while the next line sets one by ID; both must end up in
    // the model and on the row.
    arrow->GetComponent<Dropdown>()->SetValue(int(ArrowType::BothArrow));
    list->SetArrow("id0", ArrowType::StartArrow);
    EXPECT_EQ(list->rowAt(0)->Find("LineArrow")->GetComponent<Dropdown>()->value(),
              int(ArrowType::StartArrow));

    filter->GetComponent<TextInput>()->SetText("zzz");
    Frames(1);
    EXPECT_EQ(ActiveRows(), 0);
    EXPECT_TRUE(list->_emptyNote->activeSelf());
    filter->GetComponent<TextInput>()->SetText("");
    Frames(1);
    EXPECT_EQ(ActiveRows(), 4);
    // This row was filtered out when the arrows were switched on, so the setting must also reach
    // rows that come back later.
    EXPECT_TRUE(list->rowAt(3)->Find("LineArrow")->activeSelf());
    const std::vector<RelationPerson> ends = list->TickedEnds();
    // Anna has an arrow but no tick, so she is left out; Annika keeps tick and arrow through the
    // filter that hid her.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], (RelationPerson{"id2", ArrowType::BothArrow}));
}

} // namespace
