/*
 * Drives the gallery screen through its controllers against a local back end and checks what the
 * user would see: rows, their order, buttons, messages and the loading sign. The fixture installs
 * its own preferences, settings and account as the process-wide ones, and takes them out again
 * after each test. Nothing on screen moves by itself: a test opens the scene, then steps the
 * engine until a condition holds, and only then reads the list or the message box. Failures are
 * made by stopping the back end or by pointing the settings at a small server whose rows cannot be
 * read.
 */
#include "CloudTestSupport.h"
#include "cloud/DatabaseController.h"
#include "cloud/screens/GalleryGameController.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PointerHandler.h"
#include "core/SystemLanguage.h"
#include "list/DiagramListViewController.h"
#include "list/DiagramListViewItemController.h"
#include "list/ListGameController.h"
#include "list/ListLook.h"
#include "platform/Localization.h"
#include "platform/PrefsStore.h"
#include "platform/Settings.h"
#include "storage/ListCommon.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include <httplib.h>

#include <atomic>
#include <thread>

using namespace relmap;
using namespace relmap::test;

namespace {

// The gallery screen as the app builds it, over a real back end, on an engine stepped by hand.
class GalleryTest : public ::testing::Test
{
protected:
    TestBackend backend;
    CloudHttp http;
    // Built from http and backend, so both must stay declared above it: members are initialized in
    // the order of their declaration.
    std::shared_ptr<AuthClient> auth = std::make_shared<AuthClient>(http, endpointsOf(backend), nullptr);
    Engine engine;
    QTemporaryDir dir;
    // The process-wide instance is a bare pointer to this store, so TearDown clears that pointer
    // before the member is destroyed.
    std::unique_ptr<PrefsStore> store;
    QStringList loads;

    void SetUp() override
    {
        store = PrefsStore::Open(dir.filePath("prefs.sqlite"));
        PrefsStore::SetInstance(store.get());
        ListCommon::Reset();
        OverrideSystemLanguage(SystemLanguage::English);
        Settings settings = Settings::Current();
        settings.PointAtBackend(QUrl(rootOf(backend)));
        Settings::SetCurrent(settings);
        AccountService::SetCurrent(auth);
        // The gallery gets its real builder, while the list scene only notes its name, so a jump
        // to the list shows up in loads without that screen being built.
        engine.RegisterScene("Gallery", [this] { BuildGalleryScene(engine); });
        engine.RegisterScene("List", [this] { loads << "List"; });
    }
    void TearDown() override
    {
        GalleryGameController::ResetForTests();
        AccountService::SetCurrent(nullptr);
        Settings::SetCurrent(*Settings::Load());
        ListCommon::Reset();
        PrefsStore::SetInstance(nullptr);
        ClearSystemLanguageOverride();
    }
    // Makes a new account rather than entering an existing one, so a test needs no user prepared
    // beforehand.
    void signIn(const QString &email)
    {
        ASSERT_TRUE(await<AuthOutcome>([&](auto d) { auth->SignUp(email, "secret12", d); }).ok());
    }
    void publish(int count)
    {
        QFile fixture(QStringLiteral(RELMAP_TEST_DATA "/../../cloud/data/diagram.json"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(fixture.readAll());
        DatabaseController db(http, rootOf(backend), auth, {});
        // Each write is waited for before the next begins. That gives P0, P1 and so on rising
        // times, which the order checks rely on, and keeps done alive until the callback has
        // filled it.
        for (int i = 0; i < count; ++i) {
            Diagram d;
            d.Name = QStringLiteral("P%1").arg(i);
            d.DiagramJson = text;
            std::optional<CloudError> done;
            ASSERT_TRUE(db.WriteGlobalDiagram(d, [&done](const CloudError &e, const AccountUser &) { done = e; }));
            ASSERT_TRUE(waitUntil([&] { return done.has_value(); }));
        }
    }
    // The engine steps before each check, so cond sees the state after at least one step. False
    // means that waitUntil gave up.
    bool stepUntil(const std::function<bool()> &cond)
    {
        return waitUntil([&] {
            engine.Step();
            return cond();
        });
    }
    // Looked up anew on each call, because open() loads the scene again within one test. It needs
    // a loaded gallery scene.
    GalleryGameController *gallery() const
    {
        return engine.FindByPath("GameController")->GetComponent<GalleryGameController>();
    }
    DiagramListViewController *view() const { return gallery()->listView(); }
    bool loading() const { return engine.FindByPath("Canvas/Loading")->activeSelf(); }
    // Reads the label's text without asking whether the box is showing, so an earlier message can
    // still be read here.
    QString message() const { return ListLook::TextOf(engine.FindByPath("MsgCanvas/MsgBox/Box/Content/Message")); }
    // Counts the rows whose button is active. Diagrams without a row object at the moment are
    // skipped, so the result can be lower than the number of diagrams.
    int shown(const char *button) const
    {
        int n = 0;
        for (int i = 0; i < int(view()->diagrams().size()); ++i)
            if (GameObject *row = view()->rowAt(i))
                n += row->Find(QString::fromLatin1(button))->activeSelf();
        return n;
    }
    // The type is set before the scene is loaded, since the selection is static and is not passed
    // to LoadScene.
    void open(GalleryListType type)
    {
        GallerySelection::_type = type;
        engine.LoadScene("Gallery");
        engine.Step();
    }
};

TEST_F(GalleryTest, ReadsPageByPageAsTheListScrollsInTimeOrder)
{
    signIn("ann@example.com");
    // More than the 40 rows allowed for the first page below, so reaching 45 takes at least one
    // further page.
    publish(45);
    open(GalleryListType::GlobalGallery);
    EXPECT_TRUE(loading());
    ASSERT_TRUE(stepUntil([&] { return !gallery()->reading() && !view()->diagrams().empty(); }));
    // The first page, and the next ones as the rows near the end come into view.
    EXPECT_LE(view()->diagrams().size(), 40u);
    PointerEventData wheel;
    wheel.scrollDelta = {0, -40};
    ASSERT_TRUE(stepUntil([&] {
        view()->OnScroll(wheel);
        return gallery()->atEnd() && !gallery()->reading();
    }));
    ASSERT_EQ(view()->diagrams().size(), 45u);
    EXPECT_FALSE(loading());
    // Equal times are allowed between neighbours; the names at both ends then pin the direction.
    for (size_t i = 1; i < 45; ++i)
        ASSERT_LE(view()->diagrams()[i - 1]->UpdateAt, view()->diagrams()[i]->UpdateAt) << i;
    EXPECT_EQ(view()->diagrams().front()->Name, "P0");
    EXPECT_EQ(view()->diagrams().back()->Name, "P44");

    // Newest first, the list is read again from its start in the other order, and keeps it.
    gallery()->Order_OnClick();
    EXPECT_EQ(ListLook::TextOf(engine.FindByPath("Canvas/Header/OrderButton")), Localization::Text("GalleryOrderNewest"));
    ASSERT_TRUE(stepUntil([&] {
        view()->OnScroll(wheel);
        return gallery()->atEnd() && !gallery()->reading();
    }));
    // Still 45 and not 90: reading in the other order replaces the rows instead of adding to them.
    ASSERT_EQ(view()->diagrams().size(), 45u);
    EXPECT_EQ(view()->diagrams().front()->Name, "P44");
    EXPECT_EQ(view()->diagrams().back()->Name, "P0");
    EXPECT_EQ(store->GetInt("GalleryNewestFirst"), 1);
    open(GalleryListType::GlobalGallery);
    ASSERT_TRUE(stepUntil([&] { return !gallery()->reading() && !view()->diagrams().empty(); }));
    EXPECT_EQ(view()->diagrams().front()->Name, "P44");
    gallery()->Order_OnClick();
    ASSERT_TRUE(stepUntil([&] { return !gallery()->reading() && !view()->diagrams().empty(); }));
    EXPECT_EQ(view()->diagrams().front()->Name, "P0");

    // Edit mode: delete on the user's own publications; a second press brings the downloads back.
    const int rows = shown("MenuGlobalDownload");
    // With no row on show, the comparisons below would hold as 0 == 0 and prove nothing.
    ASSERT_GT(rows, 0);
    gallery()->EditDiagram_OnClick();
    EXPECT_EQ(shown("MenuDelete"), rows);
    EXPECT_EQ(shown("MenuGlobalDownload"), 0);
    gallery()->EditDiagram_OnClick();
    EXPECT_EQ(shown("MenuGlobalDownload"), rows);
    // Signed out, nobody's publication offers delete.
    auth->SignOut();
    // Edit mode was off before this press, so it is on now, and the zero comes from the missing
    // account and not from the mode.
    gallery()->EditDiagram_OnClick();
    EXPECT_EQ(shown("MenuDelete"), 0);
}

TEST_F(GalleryTest, EveryFailureEndsTheBusyStateWithAMessage)
{
    // Backups while signed out: the sign-in notice, and nothing left spinning.
    open(GalleryListType::UserBackup);
    for (int i = 0; i < 3; ++i)
        engine.Step();
    EXPECT_FALSE(loading());
    EXPECT_EQ(message(), Localization::Text("MessagePleaseLogin"));

    // A back end that went away: its message, and the empty list stays.
    backend.stop();
    open(GalleryListType::GlobalGallery);
    ASSERT_TRUE(stepUntil([&] { return !gallery()->reading(); }));
    EXPECT_FALSE(loading());
    EXPECT_EQ(message(), Localization::Text("MessageCloudOffline"));
    EXPECT_TRUE(view()->diagrams().empty());
}

// A gallery whose rows cannot be read, page after page without end (or the same page again and
// again): the reading stops after a bounded number of requests, says so and ends the busy state.
TEST_F(GalleryTest, EndlessUnreadablePagesEndWithAMessage)
{
    for (bool samePage : {false, true}) {
        // Atomic because the handler counts on the server's thread while the test reads the number
        // on its own.
        std::atomic<int> requests = 0;
        httplib::Server server;
        server.set_keep_alive_max_count(1); // so stop() need not wait out a kept-alive connection
        server.Get("/global_diagram_summaries.json", [&](const httplib::Request &req, httplib::Response &res) {
            const int n = requests++;
            const int limit = std::stoi(req.get_param_value("limitToFirst"));
            nlohmann::json rows = nlohmann::json::object();
            for (int i = 0; i < limit; ++i) {
                // With new pages, row 2 of the second request (n = 1) is k102; with the same page
                // it is k2 each time. The factor 100 keeps pages apart as long as limit is at most
                // 100.
                const std::string key = "k" + std::to_string(samePage ? i : n * 100 + i);
                rows[key] = {{"ID", key}, {"UpdateAt", std::to_string(samePage ? i : n * 100 + i)},
                             {"ImageBase64", "not a picture"}};
            }
            res.set_content(rows.dump(), "application/json");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        // The port is bound before the thread starts, so it is known here; the loop below then
        // waits until the server is running, before the gallery asks for anything.
        std::thread thread([&] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Settings settings = Settings::Current();
        settings.PointAtBackend(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        // Must come before open(), so that the new scene reads from this server. The account
        // client keeps the endpoints of the fixture's back end.
        Settings::SetCurrent(settings);

        open(GalleryListType::GlobalGallery);
        ASSERT_TRUE(stepUntil([&] { return !gallery()->reading() && gallery()->atEnd(); })) << samePage;
        for (int i = 0; i < 5; ++i)
            engine.Step();
        EXPECT_FALSE(loading());
        EXPECT_EQ(message(), Localization::Text("MessageGalleryUnreadable")) << samePage;
        // The division rounds down, and the added one covers the request that crosses the limit: a
        // limit of 100 with pages of 40 would give 100 / 40 + 1 = 3.
        EXPECT_LE(requests, GalleryGameController::kMaxUnreadableInARow / DatabaseController::kPageSize + 1);
        EXPECT_TRUE(view()->diagrams().empty());
        // stop() makes listen_after_bind return, so it must come before join(), which would
        // otherwise wait forever.
        server.stop();
        thread.join();
        engine.FindByPath("MsgCanvas/MsgBox/Box/Buttons/Button")->GetComponent<Button>()->Click();
        engine.Step();
    }
}

TEST_F(GalleryTest, FailedDeleteAndDownloadAreToldAndChangeNothing)
{
    signIn("ann@example.com");
    publish(1);
    open(GalleryListType::GlobalGallery);
    // The row is waited for as well as the diagram, because its controller is fetched next.
    ASSERT_TRUE(stepUntil([&] { return view()->diagrams().size() == 1u && view()->rowAt(0); }));
    auto *row = view()->rowAt(0)->GetComponent<DiagramListViewItemController>();
    // Steps once before the click, so that the question just asked is on screen when its button is
    // looked up.
    auto yes = [&] {
        engine.Step();
        engine.FindByPath("MsgCanvas/MsgBox/Box/Buttons/Button")->GetComponent<Button>()->Click();
    };
    // Stopped only after the list is filled, so the row exists and just the actions on it fail.
    backend.stop();

    row->Delete_OnClick();
    yes();
    ASSERT_TRUE(stepUntil([&] { return !loading(); }));
    EXPECT_EQ(message(), Localization::Text("MessageFailedDeleteDiagram"));

    // Uses the row pointer from before the failed delete, which relies on that failure leaving the
    // row in place.
    row->GlobalDownload_OnClick();
    yes();
    // The delete's message may still be in the box, so the wait also asks for a different text.
    ASSERT_TRUE(stepUntil([&] { return !loading() && message() != Localization::Text("MessageFailedDeleteDiagram"); }));
    EXPECT_EQ(message(), Localization::Text("MessageCloudOffline"));
    EXPECT_TRUE(loads.isEmpty());
    // A list that was never created and an empty one both count as nothing downloaded.
    EXPECT_FALSE(ListCommon::_Diagrams && !ListCommon::_Diagrams->empty());
}

// The viewer's Copy link puts the publication's web page on the clipboard; backups have no page.
TEST_F(GalleryTest, TheViewerCopiesThePublicationsPageLink)
{
    signIn("ann@example.com");
    publish(1);
    open(GalleryListType::GlobalGallery);
    ASSERT_TRUE(stepUntil([&] { return view()->diagrams().size() == 1u && view()->rowAt(0); }));
    view()->rowAt(0)->GetComponent<DiagramListViewItemController>()->Item_OnClick();
    engine.Step();
    GameObject *copyLink = engine.FindByPath("ImageViewer/Background/CopyLinkButton");
    ASSERT_TRUE(copyLink && copyLink->activeInHierarchy());
    // Emptied first, so that text left from before cannot satisfy the check.
    QGuiApplication::clipboard()->clear();
    copyLink->GetComponent<Button>()->Click();
    const QString page = rootOf(backend) + "/p/" + view()->diagrams()[0]->ID;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page);
    EXPECT_EQ(message(), Localization::Text("MessageLinkCopied").arg(page));
}

} // namespace
