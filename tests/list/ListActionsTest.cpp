/*
 * Plays the user on the list screen and checks what reaches the store, the in-memory list, the
 * pending open request and the scene loads. A test first calls start(), which writes the entries,
 * loads the scene and steps frames until the start sequence has ended. Message boxes do not block:
 * a tap records a question in the fake services, and answer() runs its action later. Copy and
 * delete reload the screen, so runStart() comes again before rows are looked at.
 */
#include "ListFixture.h"

#include "list/AccountPanel.h"
#include "storage/StoreKeys.h"

#include <QMap>

using namespace relmap;
using namespace relmap::test;

namespace {

class ListActionsTest : public ListFixture
{
protected:
    void start(const DiagramList &entries)
    {
        // The entries must be written before the scene opens, because the start sequence reads the
        // list from the store. storeEntries() also empties the in-memory list, so nothing stale is
        // shown.
        storeEntries(entries);
        openList();
        runStart();
    }
    bool active(const char *path) const
    {
        GameObject *o = find(QString::fromLatin1(path));
        return o && o->activeSelf();
    }
    // Frames for a panel fade of 0.2 s to end.
    void fadeOut() { steps(14); }
};

TEST_F(ListActionsTest, EditModeTwiceRestoresEveryRowAlsoRowsScrolledIn)
{
    DiagramList entries;
    for (int i = 0; i < 40; ++i)
        entries.push_back(MakeEntry(QString("D%1").arg(i)));
    start(entries);
    // Looks the row up anew on each call, so it reports the object that stands for the index after
    // a scroll. The order is delete, copy, next: (false, false, true) is normal mode, (true, true,
    // false) is edit mode.
    auto look = [&](int index) {
        GameObject *r = row(index);
        return std::tuple(r->Find("MenuDelete")->activeSelf(), r->Find("MenuCopy")->activeSelf(),
                          r->Find("Button/Next")->activeSelf());
    };
    EXPECT_EQ(look(0), std::tuple(false, false, true));

    click(find("Canvas/Header/EditButton"));
    EXPECT_EQ(look(0), std::tuple(true, true, false));
    PointerEventData wheel;
    wheel.scrollDelta = {0, -100};
    view()->OnScroll(wheel);
    // The end of the range is exclusive: with 40 entries scrolled to the bottom it is 40, so the
    // last live row is 39.
    const int last = view()->liveRange().last - 1;
    EXPECT_EQ(last, 39);
    EXPECT_EQ(look(last), std::tuple(true, true, false));

    // Edit mode ends while the bottom rows are live, so row 0, last checked in edit mode, must
    // have the normal look after the scroll back up.
    click(find("Canvas/Header/EditButton"));
    EXPECT_EQ(look(last), std::tuple(false, false, true));
    wheel.scrollDelta = {0, 100};
    view()->OnScroll(wheel);
    EXPECT_EQ(look(0), std::tuple(false, false, true));
}

TEST_F(ListActionsTest, CopyAndDeleteChangeTheStore)
{
    start({MakeEntry("A"), MakeEntry("B"), MakeEntry("C")});
    const QString idB = ListCommon::_Diagrams->at(1)->ID;
    // Copy and delete touch one record each: the others stay as they were written, byte for byte.
    QMap<QString, QString> records;
    for (const DiagramPtr &d : *ListCommon::_Diagrams)
        records[d->ID] = store->GetString(StoreKeys::RecordKey(d->ID));
    // Compares by ID, not by position: once A is deleted, index 0 means B and is held against B's
    // first record.
    auto unchanged = [&](int index) {
        const QString id = ListCommon::_Diagrams->at(size_t(index))->ID;
        return store->GetString(StoreKeys::RecordKey(id)) == records.value(id);
    };
    controller()->EditDiagram_OnClick();

    click(row(1)->Find("MenuCopy"));
    ASSERT_EQ(services->questions.size(), 1u);
    EXPECT_EQ(services->questions[0].text, "MessageCopy");
    EXPECT_EQ(services->questions[0].yes, "yes");
    EXPECT_EQ(services->questions[0].no, "no");
    answer(false);
    steps(1);
    EXPECT_EQ(storedNames(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(engine.activeSceneName(), "List");

    // answer() leaves the question in the list, so the same box can be answered no first and yes
    // now.
    answer(true);
    EXPECT_EQ(storedNames(), QStringList({"A", "B", "C", "CopyName"})) << "named by its text id without tables";
    ASSERT_EQ(ListCommon::_Diagrams->size(), 4u);
    const DiagramPtr copy = ListCommon::_Diagrams->back();
    EXPECT_NE(copy->ID, idB);
    EXPECT_EQ(copy->Image, ListCommon::_Diagrams->at(1)->Image);
    EXPECT_EQ(copy->DiagramJson, ListCommon::_Diagrams->at(1)->DiagramJson);
    EXPECT_TRUE(unchanged(0) && unchanged(1) && unchanged(2));

    // The copy reloads the screen, which starts again and lists the copy at the end.
    runStart();
    // start() counted one start, the reload the second.
    EXPECT_EQ(store->GetInt("AppKickCount"), 2);
    ASSERT_EQ(view()->diagrams().size(), 4u);
    EXPECT_FALSE(view()->editMode());

    controller()->EditDiagram_OnClick();
    click(row(0)->Find("MenuDelete"));
    EXPECT_TRUE(services->questions.back().text.startsWith("MessageDeleteDiagram"));
    answer(true);
    EXPECT_EQ(storedNames(), QStringList({"B", "C", "CopyName"}));
    EXPECT_TRUE(unchanged(0) && unchanged(1));
    runStart();
    EXPECT_EQ(textOf(row(0)->Find("Button/Name")), "B");
}

TEST_F(ListActionsTest, FailedSaveIsToldBeforeTheReload)
{
    start({MakeEntry("A")});
    controller()->EditDiagram_OnClick();
    click(row(0)->Find("MenuDelete"));
    // Without a store instance the save behind the delete fails, and the user gets a notice.
    PrefsStore::SetInstance(nullptr);
    answer(true);
    EXPECT_EQ(services->notices, QStringList{"ErrorSaveDiagram"});
    steps(2);
    EXPECT_EQ(countEvents("list_view"), 1);
    // The store is put back before the notice's action runs, since that action starts the reload
    // and the new start sequence works on the store.
    PrefsStore::SetInstance(store.get());
    services->noticeActions.back()();
    runStart();
    EXPECT_EQ(countEvents("list_view"), 2);
}

TEST_F(ListActionsTest, OpeningADiagramWaitsThenLoadsTheEditor)
{
    start({MakeEntry("A"), MakeEntry("B")});
    const QString idB = ListCommon::_Diagrams->at(1)->ID;
    AccountPanel::_isOpen = true;

    click(row(1)->Find("Button"));
    const long long tapped = engine.clock().frameCount;
    EXPECT_TRUE(find("Canvas/Loading")->activeSelf());
    // Both loops stop 20 frames after the tap, so a wait that never ends fails a check and does
    // not hang. With a tap in frame 100 the panel is closed in frame 102 and the scene loads in
    // frame 107.
    while (AccountPanel::_isOpen && engine.clock().frameCount < tapped + 20)
        engine.Step();
    EXPECT_EQ(engine.clock().frameCount, tapped + 2);
    while (loads.isEmpty() && engine.clock().frameCount < tapped + 20)
        engine.Step();
    EXPECT_EQ(engine.clock().frameCount, tapped + 7);
    EXPECT_EQ(loads, QStringList{"Diagram"});
    EXPECT_EQ(services->Opener().Pending().diagramID, idB);
    EXPECT_FALSE(services->Opener().Pending().isNew);
}

TEST_F(ListActionsTest, NewDiagramOpensFirstAndStaysOutOfTheStore)
{
    start({MakeEntry("A")});
    click(find("Canvas/Header/NewButton"));
    steps(8);
    EXPECT_EQ(loads, QStringList{"Diagram"});
    // The new entry is in memory and marked as new for the editor, while the store still holds A
    // alone.
    ASSERT_EQ(ListCommon::_Diagrams->size(), 2u);
    const DiagramPtr added = ListCommon::_Diagrams->back();
    EXPECT_EQ(services->Opener().Pending().diagramID, added->ID);
    EXPECT_EQ(added->ID.size(), 32);
    EXPECT_EQ(added->Category, Category::Private);
    EXPECT_TRUE(services->Opener().Pending().isNew);
    EXPECT_EQ(countEvents("add_diagram"), 1);
    EXPECT_EQ(storedNames(), QStringList{"A"});
}

TEST_F(ListActionsTest, LinksOpenOnlyWebAddresses)
{
    start({});
    struct Case
    {
        const char *link;
        const char *opened; // nullptr: refused with a message
    };
    const Case cases[] = {
        {"https://example.com/a?b=c", "https://example.com/a?b=c"},
        {"http://example.com", "http://example.com"},
        {"  https://example.com/x  ", "https://example.com/x"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"relmap://open/1", nullptr},
        {"mailto:a@example.com", nullptr},
        {"www.example.com", nullptr},
        {"https://", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        services->opened.clear();
        services->notices.clear();
        view()->UpdateListView({MakeEntry("L", Category::Private, {}, QString::fromUtf8(c.link))},
                               GalleryListType::NomalDiagramList);
        click(row(0)->Find("Button/Link"));
        if (c.opened) {
            EXPECT_EQ(services->opened, QStringList{QString::fromUtf8(c.opened)});
            EXPECT_TRUE(services->notices.isEmpty());
        } else {
            EXPECT_TRUE(services->opened.isEmpty());
            EXPECT_EQ(services->notices, QStringList{"MessageLinkRefused"});
        }
    }
}

} // namespace
