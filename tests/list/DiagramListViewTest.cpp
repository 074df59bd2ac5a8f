/*
 * Feeds diagram lists to the list view and checks the rows it builds, their category badges, the
 * empty state, row reuse while scrolling, and dragging with a throw. The fixture opens the list
 * before each test; UpdateListView then replaces the content, and rows are read back by index with
 * row(). Only the places in liveRange() have a row, so tests on long lists compare rows within
 * that range. Scrolling comes either straight through OnScroll or as pointer input that takes
 * effect over engine steps.
 */
#include "ListFixture.h"

#include "list/CategoryBadge.h"
#include "list/DiagramListViewItemController.h"

using namespace relmap;
using namespace relmap::test;

namespace {

class DiagramListViewTest : public ListFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since opening the list and running the start phase
        // build on the fixture's state.
        ListFixture::SetUp();
        openList();
        runStart();
    }
    // Reads the part's own flag, whatever the state of its parents. The part must exist in the
    // row, as the result of Find is used unchecked.
    static bool shown(GameObject *r, const char *part)
    {
        return r->Find(QString::fromLatin1(part))->activeSelf();
    }
};

TEST_F(DiagramListViewTest, RowShowsItsDiagramForEachListType)
{
    struct Case
    {
        Category category;
        const char *detail;
        const char *link;
        GalleryListType type;
        const char *button; // the one row button shown
    };
    // Besides real categories the rows include 9 and -1, which match no category and must fall
    // back to the "Other" badge.
    const Case cases[] = {
        {Category::Private, "", "", GalleryListType::NomalDiagramList, "Button/Next"},
        {Category::MovieTV, "A detail", "https://example.com", GalleryListType::NomalDiagramList,
         "Button/Next"},
        {Category::Novel, "詳細", "", GalleryListType::GlobalGallery, "MenuGlobalDownload"},
        {Category::ComicAnimation, "", "https://example.com", GalleryListType::UserBackup,
         "MenuUserDownload"},
        {Category(9), "x", "", GalleryListType::NomalDiagramList, "Button/Next"},
        {Category(-1), "", "", GalleryListType::UserBackup, "MenuUserDownload"},
        {Category::Private, "詳細", "https://example.com", GalleryListType::GlobalGallery, "MenuGlobalDownload"},
    };
    const QColor otherColor(125, 198, 158);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("category ") + std::to_string(int(c.category)) + " type " +
                     std::to_string(int(c.type)));
        // Each case replaces the list with a single entry, so its diagram is always row 0.
        view()->UpdateListView({MakeEntry("相関図 Name", c.category, c.detail, c.link)}, c.type);
        GameObject *r = row(0);
        ASSERT_TRUE(r);

        const CategoryBadge badge = CategoryBadge::For(c.category);
        // Compared as packed 8 bit channels, so tiny differences from converting the shape's
        // colour do not count.
        EXPECT_EQ(r->Find("Button/Category")->GetComponent<VectorShape>()->color().toQColor().rgba(),
                  badge.color.rgba());
        EXPECT_EQ(textOf(r->Find("Button/Category/Text")), badge.textKey);
        if (int(c.category) < 0 || int(c.category) > 4) {
            EXPECT_EQ(badge.textKey, "ItemCategoryOther");
            EXPECT_EQ(badge.color, otherColor);
        }
        EXPECT_EQ(textOf(r->Find("Button/Name")), "相関図 Name");
        const bool hasDetail = *c.detail != 0;
        EXPECT_EQ(shown(r, "Button/Detail"), hasDetail);
        // With a detail text below it the name moves up by 15; without one it sits on the row's
        // middle line.
        EXPECT_EQ(r->Find("Button/Name")->localPosition(), hasDetail ? QPointF(240, 15) : QPointF(240, 0));
        EXPECT_EQ(shown(r, "Button/Link"), *c.link != 0);
        // The address text is set even when the link is hidden, so it must be empty then and not
        // left from another diagram.
        EXPECT_EQ(textOf(r->Find("Button/Link/Url")), c.link);
        // Comparing two bools demands that the case's button is shown and the other four are
        // hidden.
        for (const char *button :
             {"Button/Next", "MenuDelete", "MenuCopy", "MenuUserDownload", "MenuGlobalDownload"})
            EXPECT_EQ(shown(r, button), std::string(button) == c.button) << button;
        EXPECT_EQ(r->size(), QSizeF(view()->_content->size().width() - 50, view()->_itemHight));
        // What is public carries no "Private" badge.
        EXPECT_EQ(shown(r, "Button/Category"),
                  !(c.type == GalleryListType::GlobalGallery && c.category == Category::Private));

        // Nothing on the row's right runs into its texts, in edit mode either.
        auto item = r->GetComponent<DiagramListViewItemController>();
        // Edit mode changes the row, so the overlap check runs in both states. A pair counts only
        // when both parts are really visible, since hidden ones may share the same place.
        for (const bool editing : {false, true}) {
            item->SetEditMode(editing);
            for (const char *text : {"Button/Name", "Button/Detail", "Button/Link"})
                for (const char *button :
                     {"Button/Next", "MenuDelete", "MenuCopy", "MenuUserDownload", "MenuGlobalDownload"})
                    if (r->Find(text)->activeInHierarchy() && r->Find(button)->activeInHierarchy()) {
                        EXPECT_FALSE(r->Find(text)->screenRect()->intersects(*r->Find(button)->screenRect()))
                            << text << " and " << button << (editing ? " in edit mode" : "");
                    }
        }
        // The loop ends with edit mode on; switching it off keeps it from reaching the next case.
        item->SetEditMode(false);
    }
}

TEST_F(DiagramListViewTest, CategoryTable)
{
    // Spells out the expected key and colour of each category, because the row test above takes
    // its expectations from CategoryBadge itself and would not notice a changed table.
    const std::pair<Category, std::pair<const char *, QColor>> table[] = {
        {Category::Private, {"ItemCategoryPrivate", QColor(125, 188, 210)}},
        {Category::General, {"ItemCategoryGeneral", QColor(164, 170, 204)}},
        {Category::MovieTV, {"ItemCategoryMovieTV", QColor(215, 139, 147)}},
        {Category::Novel, {"ItemCategoryNovel", QColor(242, 213, 140)}},
        {Category::ComicAnimation, {"ItemCategoryComicAnimation", QColor(211, 224, 142)}},
        {Category::Other, {"ItemCategoryOther", QColor(125, 198, 158)}},
    };
    for (const auto &[category, expected] : table) {
        EXPECT_EQ(CategoryBadge::For(category).textKey, expected.first);
        EXPECT_EQ(CategoryBadge::For(category).color, expected.second);
    }
}

TEST_F(DiagramListViewTest, EmptyListHasAnEmptyContentArea)
{
    // Filled with two rows first, so that the empty update has something to take away.
    view()->UpdateListView({MakeEntry("A"), MakeEntry("B")}, GalleryListType::NomalDiagramList);
    view()->UpdateListView({}, GalleryListType::NomalDiagramList);
    EXPECT_EQ(view()->_content->size().height(), 0);
    EXPECT_EQ(view()->liveRange().size(), 0);
    EXPECT_TRUE(find("MainCanvas/EmptyNote")->activeSelf());
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("ListViewItem").empty());
}

TEST_F(DiagramListViewTest, ThousandDiagramsKeepAFewRowsThatFollowTheScroll)
{
    DiagramList many;
    for (int i = 0; i < 1000; ++i)
        many.push_back(MakeEntry(QString("Diagram %1").arg(i), Category(i % 6)));
    view()->UpdateListView(many, GalleryListType::NomalDiagramList);
    EXPECT_EQ(view()->_content->size().height(), 1000 * view()->_itemHight);
    EXPECT_FALSE(find("MainCanvas/EmptyNote")->activeSelf());
    // The number of row objects depends on what is visible, not on the thousand entries.
    EXPECT_LE(view()->rowObjectCount(), 16);

    // Each live row shows the diagram of its place, all the way down and back.
    auto checkLive = [&] {
        const RowRange range = view()->liveRange();
        ASSERT_GT(range.size(), 0);
        // The range is half open: last is one past the final live row, and equals 1000 at the end
        // of the list.
        for (int i = range.first; i < range.last; ++i) {
            GameObject *r = row(i);
            ASSERT_TRUE(r && r->activeInHierarchy()) << i;
            EXPECT_EQ(textOf(r->Find("Button/Name")), QString("Diagram %1").arg(i));
            // Rows hang downwards from the content's top, so row 0 is at 0 and each further one
            // lies one row height lower.
            EXPECT_EQ(r->localPosition().y(), -view()->_itemHight * i);
        }
        // No row may be left over from an earlier scroll position, so the tagged objects must
        // match the range exactly.
        EXPECT_EQ(int(GameObject::FindGameObjectsWithTag("ListViewItem").size()), range.size());
    };
    PointerEventData wheel;
    int made = 0;
    // The cap of 300 steps ends the loop even if the list never reaches its end; the check on the
    // last row then fails instead of the test hanging.
    for (int step = 0; step < 300 && view()->liveRange().last < 1000; ++step) {
        // A negative wheel delta moves towards the end of the list.
        wheel.scrollDelta = {0, -10};
        view()->OnScroll(wheel);
        // Samples steps 0, 37, 74 and so on, which catches rows at varying scroll offsets without
        // checking every step.
        if (step % 37 == 0)
            checkLive();
        // Taken once scrolling is under way. The comparison at the end shows that later scrolling
        // reuses these row objects and makes no new ones.
        if (step == 10)
            made = view()->rowObjectCount();
    }
    EXPECT_EQ(view()->liveRange().last, 1000);
    checkLive();
    // The last row becoming live is not enough; the scroll must also have come to rest exactly at
    // its limit.
    EXPECT_EQ(view()->scroller().offset(), view()->scroller().maxOffset());
    EXPECT_EQ(view()->rowObjectCount(), made);
}

TEST_F(DiagramListViewTest, DragThrowsTheListThroughThePointer)
{
    DiagramList many;
    for (int i = 0; i < 200; ++i)
        many.push_back(MakeEntry(QString("Diagram %1").arg(i)));
    view()->UpdateListView(many, GalleryListType::NomalDiagramList);

    // A quick upward swipe over the list (screen pixels, y up), lifted while moving.
    InputState &input = engine.input();
    QPointF at(540, 500);
    input.MouseDown(0, at);
    engine.Step();
    // Eight moves of 60 pixels make a swipe of 480. Each gets its own step, so the list sees a
    // movement spread over frames and has a speed to carry on with.
    for (int i = 0; i < 8; ++i) {
        at.ry() += 60;
        input.MouseMove(at);
        engine.Step();
    }
    // Lifted at the last position with no pause, so the throw starts from the speed of the swipe.
    input.MouseUp(0, at);
    engine.Step();
    const qreal released = view()->scroller().offset();
    EXPECT_GT(released, 300);
    EXPECT_TRUE(loads.isEmpty()) << "a drag is not a tap on a row";

    // No input arrives during these frames, so any further travel comes from the throw alone.
    steps(30);
    const qreal coasting = view()->scroller().offset();
    EXPECT_GT(coasting, released + 100);
    // Long enough for the throw to die out; the checks below need a list at rest.
    steps(600);
    EXPECT_FALSE(view()->scroller().isMoving());
    EXPECT_LE(view()->scroller().offset(), view()->scroller().maxOffset());
    const RowRange range = view()->liveRange();
    // Offset divided by row height gives the row at the top of the view, which must be among the
    // live ones after the throw.
    EXPECT_TRUE(range.contains(int(view()->scroller().offset() / view()->_itemHight)));
}

} // namespace
