/*
 * Drives the account panel and its dialogs as a user would, with taps, typed text and engine
 * frames, and checks the boxes, logged events, session and stored data that result. Three fixtures
 * build on the list scene: one leaves the account to each test, one adds a test back end, and one
 * runs the back end program with a short sign-in window. Two further tests check input rules and
 * failure messages without a scene. The panel's builder, the current account and the settings are
 * global, so set-up and tear-down order matters. Fades need engine frames and replies need the
 * event loop, so most waits run both.
 */
#include "BackendProgram.h"
#include "CloudTestSupport.h"
#include "cloud/DatabaseController.h"
#include "ListFixture.h"
#include "cloud/screens/UserCanvasController.h"
#include "cloud/screens/UserController.h"
#include "cloud/screens/UserGenerateDialogController.h"
#include "engine/TextInput.h"
#include "list/AccountPanel.h"
#include "platform/Localization.h"
#include "platform/Settings.h"

#include <QFile>
#include <QThread>

using namespace relmap;
using namespace relmap::test;

namespace {

class AccountPanelTest : public ListFixture
{
protected:
    void SetUp() override
    {
        // Set before the base opens anything and cleared after the base has torn down, so the
        // builder is there for the scene's whole life.
        AccountPanel::Build = &UserCanvasController::Build;
        ListFixture::SetUp();
    }
    void TearDown() override
    {
        ListFixture::TearDown();
        AccountPanel::Build = nullptr;
    }
    // The entries are stored first so that the list finds them when it opens. A test may call this
    // again to open the list anew, for example after changing the current account.
    void start(const DiagramList &entries)
    {
        storeEntries(entries);
        openList();
        runStart();
    }
    // A missing object counts as inactive, so a false result does not prove that the object
    // exists. Only the object's own flag is read, not its parents'.
    bool active(const char *path) const
    {
        GameObject *o = find(QString::fromLatin1(path));
        return o && o->activeSelf();
    }
    // Frames for a panel fade of 0.2 s to end.
    void fadeOut() { steps(14); }
    // Frames go on, with the network's answers, until cond holds.
    bool stepUntil(const std::function<bool()> &cond, int ms = 15000)
    {
        // Each poll moves the engine one frame before testing, so conditions that depend on both a
        // reply and a later frame can come true.
        return waitUntil([&] {
            engine.Step();
            return cond();
        }, ms);
    }
    // Replaces the whole text of the field at once. The ASSERT leaves only this helper: on a wrong
    // path the test is marked failed but carries on.
    void type(const char *path, const QString &text)
    {
        GameObject *o = find(QString::fromLatin1(path));
        ASSERT_TRUE(o) << path;
        o->GetComponent<TextInput>()->SetText(text);
    }
    // Looked up on each call instead of being kept, since opening the list again may put another
    // panel in its place.
    UserCanvasController *panel() const
    {
        return find("Canvas/UserCanvas")->GetComponent<UserCanvasController>();
    }
};

TEST_F(AccountPanelTest, AccountPanelBlocksListActionsWhileOpen)
{
    start({MakeEntry("A"), MakeEntry("B")});
    const size_t before = ListCommon::_Diagrams->size();

    // The list's actions are blocked from the tap on, while _isOpen waits for the fade. A tap
    // during those 0.2 s must already be ignored.
    click(find("Canvas/MenuUser"));
    EXPECT_TRUE(ListGameController::_ignoreAction);
    EXPECT_TRUE(active("Canvas/UserCanvas/NotLoginBackground"));
    EXPECT_TRUE(active("Canvas/UserCanvas/Guard"));
    EXPECT_FALSE(active("Canvas/UserCanvas/LoginBackground"));
    // The panel counts as open only once it has faded in.
    steps(2);
    EXPECT_FALSE(AccountPanel::_isOpen);
    // The fade in is waited for with the same helper as the fade out.
    fadeOut();
    EXPECT_TRUE(AccountPanel::_isOpen);
    EXPECT_TRUE(find("Canvas/UserCanvas/NotLoginBackground/UserID"));
    EXPECT_TRUE(find("Canvas/UserCanvas/NotLoginBackground/Password"));

    // Add, edit, open, copy and delete are all tried. Each would leave a trace checked below:
    // another count, edit mode, a question or a scene load.
    controller()->AddDiagram_OnClidk();
    controller()->EditDiagram_OnClick();
    click(row(0)->Find("Button"));
    click(row(0)->Find("MenuCopy"));
    click(row(0)->Find("MenuDelete"));
    // Gives an action that only takes effect some frames later the time to show.
    steps(10);
    EXPECT_EQ(ListCommon::_Diagrams->size(), before);
    EXPECT_FALSE(view()->editMode());
    EXPECT_TRUE(services->questions.empty());
    EXPECT_TRUE(loads.isEmpty());

    // A tap on the guard closes the panel; the actions work again.
    click(find("Canvas/UserCanvas/Guard"));
    // Checked before the fade: blocking ends with the tap, not when the panel has vanished.
    EXPECT_FALSE(ListGameController::_ignoreAction);
    fadeOut();
    EXPECT_FALSE(active("Canvas/UserCanvas/NotLoginBackground"));
    EXPECT_FALSE(active("Canvas/UserCanvas/Guard"));
    EXPECT_FALSE(AccountPanel::_isOpen);
    controller()->EditDiagram_OnClick();
    EXPECT_TRUE(view()->editMode());
}

TEST_F(AccountPanelTest, SignedInPanelShowsTheUserAndForcedStatesHold)
{
    auto account = std::make_shared<FakeAccount>();
    account->user = AccountUser{"u1", "ann@example.com", "Ann"};
    // Must come before the list opens for the menu button to start with the signed-in picture.
    AccountService::SetCurrent(account);
    start({});
    auto *menu = find("Canvas/MenuUser")->GetComponent<Image>();
    EXPECT_EQ(menu->texture(), controller()->selectedUser);

    // 1 forces the panel open, so the second call changes nothing; a toggle would have closed it
    // again. 2, used below, forces it closed in the same way.
    ListGameController::OpenMenuUser(1);
    ListGameController::OpenMenuUser(1);
    fadeOut();
    EXPECT_TRUE(active("Canvas/UserCanvas/LoginBackground"));
    EXPECT_FALSE(active("Canvas/UserCanvas/NotLoginBackground"));
    EXPECT_EQ(textOf(find("Canvas/UserCanvas/LoginBackground/UserID")), "ann@example.com");
    EXPECT_EQ(textOf(find("Canvas/UserCanvas/LoginBackground/UserName")), "Ann");
    EXPECT_TRUE(ListGameController::_ignoreAction);

    // Signing out meanwhile: closing still closes, and the button shows the signed-out picture.
    account->user.reset();
    ListGameController::OpenMenuUser(2);
    fadeOut();
    EXPECT_FALSE(active("Canvas/UserCanvas/LoginBackground"));
    EXPECT_FALSE(active("Canvas/UserCanvas/NotLoginBackground"));
    EXPECT_FALSE(ListGameController::_ignoreAction);
    EXPECT_EQ(menu->texture(), controller()->unselectUser);

    // The backups button leaves for the gallery with actions allowed again.
    ListGameController::OpenMenuUser(1);
    // The panel was opened with nobody signed in. The user is back before the tap, so the backups
    // button finds an account.
    account->user = AccountUser{"u1", "ann@example.com", "Ann"};
    controller()->MenuUserBackup_OnClick();
    steps(1);
    EXPECT_FALSE(ListGameController::_ignoreAction);
    // The choice of list travels to the gallery in a static field, so it is checked together with
    // the scene load.
    EXPECT_EQ(GallerySelection::_type, GalleryListType::UserBackup);
    EXPECT_EQ(loads, QStringList{"Gallery"});
}


// "Forgot your password?": busy from the tap until a box tells how it ended, whatever the answer.
TEST_F(AccountPanelTest, ForgotPasswordIsBusyUntilItsEndIsTold)
{
    FakeHttp http;
    AccountService::SetCurrent(std::make_shared<AuthClient>(http, AuthEndpoints{"http://a", "http://t", "k"}, nullptr));
    start({});
    ListGameController::OpenMenuUser(1);
    fadeOut();
    type("Canvas/UserCanvas/NotLoginBackground/UserID", "ann@example.com");
    // A reply with status 200 is not enough for success: the login page gets the same box as an
    // unknown address. A 500 is put down to the service, and missing answers name their own cause.
    const struct
    {
        HttpReply reply;
        const char *box;
    } cases[] = {
        {{200, R"({"kind":"identitytoolkit#GetOobConfirmationCodeResponse","email":"ann@example.com"})"},
         "MessageSendPasswordResetEmail"},
        {{400, R"({"error":{"code":400,"message":"EMAIL_NOT_FOUND"}})"}, "MessageFailedSendPasswordResetEmail"},
        {{500, R"({"error":{"code":500,"message":"INTERNAL_ERROR"}})"}, "MessageAccountServiceFailed"},
        {{200, "<html>Welcome to the hotel network</html>"}, "MessageFailedSendPasswordResetEmail"},
        {{0, {}, HttpFailure::Timeout}, "MessageCloudTimeout"},
        {{0, {}, HttpFailure::Offline}, "MessageCloudOffline"},
    };
    for (const auto &c : cases) {
        http.answerer = [&c](const FakeHttp::Sent &) { return c.reply; };
        services->notices.clear();
        panel()->ForgetPassword_OnClick();
        // Checked before any waiting, so the cover has to appear within the tap itself.
        EXPECT_TRUE(find("Canvas/Loading")->activeSelf()) << c.box;
        ASSERT_TRUE(waitUntil([&] {
            engine.Step();
            // The box is the only end signal. The cover is checked right after it and must be gone
            // by then, or the user would be stuck behind it.
            return !services->notices.isEmpty();
        })) << c.box;
        EXPECT_FALSE(find("Canvas/Loading")->activeSelf()) << c.box;
        // Compares the whole list, so a second box for the same tap fails too.
        EXPECT_EQ(services->notices, QStringList{Localization::Text(c.box)}) << c.box;
    }
}

TEST(AccountInputTest, ChecksInTheirOrderWithTrimmedInputs)
{
    // Rows with two faults fix the order: with a blank address and an empty password, the address
    // is reported. Blanks alone count as empty, and an empty result means the sign-in may go
    // ahead.
    const struct
    {
        const char *email, *password, *expected;
    } signIn[] = {
        {"", "secret12", "MessageNotUserID"},
        {"   ", "", "MessageNotUserID"},
        {"ann@example.com", "  ", "MessageNotPassword"},
        {" ann@example.com ", "secret12", ""},
    };
    for (const auto &c : signIn)
        EXPECT_EQ(UserController::SignInProblem(c.email, c.password).toStdString(), c.expected) << c.email;

    // The order is address, name, password, then whether both passwords agree. With address and
    // name both empty, the address is named. Two empty passwords stop a new account but not an
    // edit, while an edit with only the confirmation filled in is a mismatch.
    const struct
    {
        const char *email, *name, *password, *confirm;
        bool isNew;
        const char *expected;
    } account[] = {
        {"a@x", "Ann", "", "", true, "MessageNotPassword"},
        {"a@x", "Ann", "secret12", "secret13", true, "MessageNotSamePassword"},
        {"a@x", "Ann", "", "secret12", false, "MessageNotSamePassword"},
        {"a@x", "Ann", " secret12 ", "secret12", true, ""},
        {"", "", "secret12", "secret12", true, "MessageNotUserID"},
        {"a@x", "  ", "secret12", "secret12", true, "MessageNotUserName"},
        // Editing with both passwords empty keeps the password.
        {"a@x", "Ann", "", "", false, ""},
    };
    for (const auto &c : account)
        EXPECT_EQ(UserController::AccountProblem(c.email, c.name, c.password, c.confirm, c.isNew).toStdString(),
                  c.expected)
            << c.email << "/" << c.name << "/" << c.password << "/" << c.confirm;
}

// Runs the panel with a real auth client over real HTTP against a test back end, so a whole
// account life can be followed on both sides.
class AccountFlowTest : public AccountPanelTest
{
protected:
    TestBackend backend;
    CloudHttp http;
    std::shared_ptr<AuthClient> auth;

    void SetUp() override
    {
        AccountPanelTest::SetUp();
        auth = std::make_shared<AuthClient>(http, endpointsOf(backend), nullptr);
        AccountService::SetCurrent(auth);
        // The settings are copied, changed and set back as a whole, so that database requests go
        // to the same back end as the sign-ins.
        Settings settings = Settings::Current();
        settings.PointAtBackend(QUrl(rootOf(backend)));
        Settings::SetCurrent(settings);
    }
    void TearDown() override
    {
        // The scene goes first, while the settings still point at the test back end. Then they are
        // loaded afresh, so that later tests do not inherit its address.
        AccountPanelTest::TearDown();
        Settings::SetCurrent(*Settings::Load());
    }
    QString lastNotice() const { return services->notices.isEmpty() ? QString() : services->notices.back(); }
    QString text(const char *key) const { return Localization::Text(QString::fromLatin1(key)); }
};

// One account passes through its whole life here. Each stage starts from what the one before left,
// so the order of the blocks cannot change.
TEST_F(AccountFlowTest, CreateSignOutSignInEditAndDelete)
{
    start({});
    ListGameController::OpenMenuUser(1);
    fadeOut();
    panel()->GenarateUser_OnClick();
    steps(1);
    type("Canvas/DialogGenerateUser/Dialog/UserID", " ann@example.com ");
    type("Canvas/DialogGenerateUser/Dialog/UserName", "Ann");
    type("Canvas/DialogGenerateUser/Dialog/Password", "secret12");
    type("Canvas/DialogGenerateUser/Dialog/ConfirmPassword", "secret12 ");
    click(find("Canvas/DialogGenerateUser/Dialog/Generate"));
    ASSERT_EQ(services->questions.size(), 1u);
    EXPECT_EQ(services->questions[0].text, text("MessageConfirmCreateUser"));
    answer(true);
    EXPECT_TRUE(find("Canvas/Loading")->activeSelf());
    EXPECT_FALSE(active("Canvas/DialogGenerateUser/Dialog/Generate"));
    // The dialog's removal marks the end of the whole creation, so address and display name can
    // both be read afterwards.
    ASSERT_TRUE(stepUntil([&] { return !find("Canvas/DialogGenerateUser"); }));
    EXPECT_EQ(auth->currentUser()->email, "ann@example.com");
    EXPECT_EQ(auth->currentUser()->displayName, "Ann");
    EXPECT_FALSE(find("Canvas/Loading")->activeSelf());
    EXPECT_FALSE(ListGameController::_ignoreAction) << "the panel closed";
    // A stored code shows that the client also asked for the address to be verified.
    EXPECT_FALSE(backend.codeFor("ann@example.com", "VERIFY_EMAIL").empty());
    EXPECT_EQ(countEvents("generate_user"), 1);

    panel()->Logout_OnClick();
    // Signing out needs no wait: the session is gone when the call returns.
    EXPECT_FALSE(auth->isSignedIn());
    EXPECT_EQ(countEvents("logout"), 1);

    // A wrong password: its box, and "login" logged all the same, naming no one.
    fadeOut();
    ListGameController::OpenMenuUser(1);
    fadeOut();
    type("Canvas/UserCanvas/NotLoginBackground/UserID", "ann@example.com");
    type("Canvas/UserCanvas/NotLoginBackground/Password", "wrong-one");
    click(find("Canvas/UserCanvas/NotLoginBackground/SignInButton"));
    // Any box ends this wait, so it relies on none having come up earlier in the test.
    ASSERT_TRUE(stepUntil([&] { return !services->notices.isEmpty(); }));
    EXPECT_EQ(lastNotice(), text("MessageFailedLoginByInput"));
    EXPECT_FALSE(find("Canvas/Loading")->activeSelf());
    ASSERT_TRUE(lastEvent("login"));
    EXPECT_TRUE(lastEvent("login")->params.isEmpty());

    // Only the password is typed again, so the address must have survived the failed attempt.
    type("Canvas/UserCanvas/NotLoginBackground/Password", " secret12 ");
    click(find("Canvas/UserCanvas/NotLoginBackground/SignInButton"));
    ASSERT_TRUE(stepUntil([&] { return auth->isSignedIn(); }));
    fadeOut();
    EXPECT_FALSE(AccountPanel::_isOpen);
    // Both attempts count, the refused one and this one.
    EXPECT_EQ(countEvents("login"), 2);
    // The account by its id, never its address.
    EXPECT_EQ(lastEvent("login")->params, QVariantMap({{"user_id", auth->currentUser()->userId}}));

    // Name and address changed together: two requests; the dialog closes on the first success.
    ListGameController::OpenMenuUser(1);
    fadeOut();
    panel()->EditUser_OnClick();
    steps(1);
    EXPECT_EQ(find("Canvas/DialogGenerateUser/Dialog/UserID")->GetComponent<TextInput>()->text(), "ann@example.com");
    type("Canvas/DialogGenerateUser/Dialog/UserName", "Annie");
    type("Canvas/DialogGenerateUser/Dialog/UserID", "annie@example.com");
    click(find("Canvas/DialogGenerateUser/Dialog/Generate"));
    // The closed dialog cannot serve as the signal here, since one of the two requests may still
    // be under way. The client's own data is watched until both changes are in, and the null check
    // covers a session that ends meanwhile.
    ASSERT_TRUE(stepUntil([&] {
        const auto user = auth->currentUser();
        return user && user->displayName == "Annie" && user->email == "annie@example.com";
    })) << services->notices.join(" | ").toStdString() << (auth->isSignedIn() ? "" : " (signed out)");
    // The client can know of the change before the screen does, so the dialog and the cover get a
    // wait of their own.
    ASSERT_TRUE(stepUntil([&] { return !find("Canvas/DialogGenerateUser") && !find("Canvas/Loading")->activeSelf(); }));

    // Delete: two confirmations, then whether the backups go too (they do here).
    ListGameController::OpenMenuUser(1);
    fadeOut();
    // Drops the earlier question about creating the account, so that the counts and indexes below
    // start with the deletion.
    services->questions.clear();
    panel()->DeleteUser_OnClick();
    // Logged at the tap, before anything is confirmed, so it counts attempts and not deleted
    // accounts.
    EXPECT_EQ(countEvents("delete_user"), 1);
    answer(true);
    // Gives the next question frames to open in before it is checked and answered.
    steps(2);
    ASSERT_EQ(services->questions.size(), 2u);
    EXPECT_EQ(services->questions[1].text, text("MessageConfirmDeleteUserMore"));
    answer(true);
    steps(2);
    ASSERT_EQ(services->questions.size(), 3u);
    answer(true);
    ASSERT_TRUE(stepUntil([&] { return !auth->isSignedIn(); }));
    // One from the logout above and one from the deletion, which also ends the session.
    EXPECT_EQ(countEvents("logout"), 2);
    // Asks the back end directly, since a client that is signed out does not prove the account is
    // gone. The password was never changed, so the refusal cannot come from a wrong one.
    EXPECT_EQ(backend.accounts("signInWithPassword", {{"email", "annie@example.com"}, {"password", "secret12"}}).status,
              400);
}

// Against the back end program, with sign-ins older than its window: deleting an account with its
// data deletes nothing until the account can go too, and a new password asks for the current one.
class OldSignInTest : public AccountPanelTest
{
protected:
    // Declared before the program, so it is destroyed after it: the program is gone before its
    // data directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<BackendProgram> backend;
    CloudHttp http;

    void SetUp() override
    {
        AccountPanelTest::SetUp();
        // The 5 seconds are a compromise: short enough for a test to wait out, long enough to
        // finish a delete after signing in again.
        backend = std::make_unique<BackendProgram>(dir.filePath("backend"), QStringList{"--recent-sign-in-seconds", "5"});
        Settings settings = Settings::Current();
        settings.PointAtBackend(QUrl(backend->root()));
        Settings::SetCurrent(settings);
    }
    void TearDown() override
    {
        AccountPanelTest::TearDown();
        Settings::SetCurrent(*Settings::Load());
    }
    // Both account services sit under one root and are told apart by the first part of the path.
    AuthEndpoints endpoints() const
    {
        const QString root = backend->root();
        return {root + "/identitytoolkit.googleapis.com", root + "/securetoken.googleapis.com", "local-key"};
    }
    // A user with one backup and one publication.
    std::shared_ptr<AuthClient> userWithData(const QString &email)
    {
        auto auth = std::make_shared<AuthClient>(http, endpoints(), nullptr);
        EXPECT_TRUE(await<AuthOutcome>([&](auto d) { auth->SignUp(email, "secret12", d); }).ok());
        QFile fixture(QStringLiteral(RELMAP_TEST_DATA "/../../cloud/data/diagram.json"));
        EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
        Diagram d;
        d.Name = email;
        d.DiagramJson = QString::fromUtf8(fixture.readAll());
        DatabaseController db(http, backend->root(), auth, {});
        for (bool global : {false, true}) {
            std::optional<CloudError> done;
            // Stores the error itself: an empty optional means no answer yet, and an error that
            // tests false means the write succeeded.
            auto told = [&done](const CloudError &e, const AccountUser &) { done = e; };
            EXPECT_TRUE(global ? db.WriteGlobalDiagram(d, told) : db.WriteUserDiagram(d, told));
            EXPECT_TRUE(waitUntil([&] { return done.has_value(); }));
            EXPECT_FALSE(*done);
        }
        return auth;
    }
    // Backups and publications of the user, as the database holds them.
    int stored(const std::shared_ptr<AuthClient> &auth)
    {
        DatabaseController db(http, backend->root(), auth, {});
        int rows = 0;
        for (bool global : {false, true}) {
            std::optional<SummaryPage> page;
            auto told = [&page](const CloudError &e, const SummaryPage &p) {
                EXPECT_FALSE(e) << e.messageKey.toStdString();
                // Set even when there is an error, so a failed read ends the wait at once and is
                // not reported as a timeout as well.
                page = p;
            };
            if (global)
                db.ReadGlobalDiagramSummaries(-1, {}, nullptr, told);
            else
                EXPECT_TRUE(db.ReadUserDiagramSummaries(nullptr, told));
            EXPECT_TRUE(waitUntil([&] { return page.has_value(); }));
            // The gallery holds everybody's publications: with three users it returns three rows,
            // of which one counts. If no page came, the loop runs over an empty list and the
            // failed wait above tells the story.
            for (const auto &row : page ? page->diagrams : DiagramList())
                rows += row->UserId == auth->currentUser()->userId;
        }
        return rows;
    }
    // The panel's delete, both confirmations and "delete them too".
    void deleteWithData()
    {
        services->questions.clear();
        panel()->DeleteUser_OnClick();
        answer(true);
        steps(2);
        answer(true);
        steps(2);
        ASSERT_EQ(services->questions.size(), 3u);
        EXPECT_EQ(services->questions[2].text, Localization::Text("MessageDeleteUserData"));
        answer(true);
    }
    // Hides the base class's version and leaves the time limit to waitUntil's default.
    bool stepUntil(const std::function<bool()> &cond)
    {
        return waitUntil([&] {
            engine.Step();
            return cond();
        });
    }
    QString lastNotice() const { return services->notices.isEmpty() ? QString() : services->notices.back(); }
};

TEST_F(OldSignInTest, IsRenewedBeforeAnythingIsDeletedOrChanged)
{
    // All three sign up before the one pause below, so it ages every session past the window and
    // need not be repeated.
    auto eve = userWithData("eve@example.com");
    auto finn = userWithData("finn@example.com");
    auto gil = userWithData("gil@example.com");
    // Past the back end's window: it now refuses to delete either account. The window leaves a fresh
    // sign-in seconds to finish its deletes in, even on a loaded machine.
    QThread::msleep(5600);

    // Eve's client knows the window: it asks for her password before anything goes.
    eve->setRecentSignInWindowMs(5000);
    AccountService::SetCurrent(eve);
    start({});
    deleteWithData();
    // No frame is run in between: the dialog must be up as soon as the last question is answered.
    ASSERT_TRUE(find("Canvas/DialogConfirmPassword"));
    // An old sign-in may still read, so the count works while the dialog is open and shows that
    // nothing has gone yet.
    EXPECT_EQ(stored(eve), 2);
    type("Canvas/DialogConfirmPassword/Dialog/Password", "wrong-one");
    click(find("Canvas/DialogConfirmPassword/Dialog/Confirm"));
    // Waits for the cover as well as the box, because the next steps need a screen that takes taps
    // again.
    ASSERT_TRUE(stepUntil([&] { return !services->notices.isEmpty() && !find("Canvas/Loading")->activeSelf(); }));
    EXPECT_EQ(lastNotice(), Localization::Text("MessageFailedLoginByInput"));
    EXPECT_TRUE(eve->isSignedIn());
    EXPECT_EQ(stored(eve), 2) << "a wrong password deletes nothing";

    // After a wrong password the deletion starts over from its first question; the earlier consent
    // is not kept.
    deleteWithData();
    type("Canvas/DialogConfirmPassword/Dialog/Password", " secret12 ");
    click(find("Canvas/DialogConfirmPassword/Dialog/Confirm"));
    // The dialog closes with the tap, before the password has been checked.
    EXPECT_FALSE(find("Canvas/DialogConfirmPassword"));
    ASSERT_TRUE(stepUntil([&] { return !eve->isSignedIn(); })) << lastNotice().toStdString();
    EXPECT_FALSE(find("Canvas/Loading")->activeSelf());
    // A client without a session, so its sign-in tests what the back end knows. It serves again
    // below for Gil's new password.
    AuthClient again(http, endpoints(), nullptr);
    EXPECT_EQ(await<AuthOutcome>([&](auto d) { again.SignIn("eve@example.com", "secret12", d); }).kind,
              AuthOutcome::Kind::Refused);
    EXPECT_EQ(stored(finn), 2) << "only Eve's data went";

    // Gil changes his password: the current one is asked first, and the new one then holds.
    gil->setRecentSignInWindowMs(5000);
    // The account is changed before the list is opened again, so the new scene starts with Gil.
    AccountService::SetCurrent(gil);
    start({});
    panel()->EditUser_OnClick();
    steps(1);
    // userWithData signs up without a name, and the account check refuses an empty one, so a name
    // has to be typed even though the password is the point.
    type("Canvas/DialogGenerateUser/Dialog/UserName", "Gil");
    type("Canvas/DialogGenerateUser/Dialog/Password", "secret34");
    type("Canvas/DialogGenerateUser/Dialog/ConfirmPassword", "secret34");
    click(find("Canvas/DialogGenerateUser/Dialog/Generate"));
    ASSERT_TRUE(find("Canvas/DialogConfirmPassword"));
    type("Canvas/DialogConfirmPassword/Dialog/Password", "secret12");
    click(find("Canvas/DialogConfirmPassword/Dialog/Confirm"));
    // Both must be gone: the dialog on success, and the cover once no request is pending.
    ASSERT_TRUE(stepUntil([&] { return !find("Canvas/DialogGenerateUser") && !find("Canvas/Loading")->activeSelf(); }))
        << services->notices.join(" | ").toStdString();
    EXPECT_TRUE(await<AuthOutcome>([&](auto d) { again.SignIn("gil@example.com", "secret34", d); }).ok());

    // Finn's client takes the hosted service's window, longer than this back end's: the data goes,
    // the account is refused, and Finn stays signed in and is told exactly that.
    AccountService::SetCurrent(finn);
    start({});
    // The wait below ends on any box, so boxes from Eve's and Gil's parts must not be left in the
    // list.
    services->notices.clear();
    deleteWithData();
    // By the longer window Finn's sign-in still counts as recent, so the client goes ahead without
    // asking.
    EXPECT_FALSE(find("Canvas/DialogConfirmPassword"));
    ASSERT_TRUE(stepUntil([&] { return !services->notices.isEmpty() && !find("Canvas/Loading")->activeSelf(); }));
    // Both texts arrive in one box, joined by a space: what happened, then what to do next.
    EXPECT_EQ(lastNotice(), Localization::Text("MessageUserNotDeletedDataDeleted") + " " +
                                Localization::Text("MessageSignInAgainToDelete"));
    EXPECT_TRUE(finn->isSignedIn());
    // Shows the order of the deletion: the data goes first and the account last. The count needs
    // Finn's session, so it also relies on the refusal leaving him signed in.
    EXPECT_EQ(stored(finn), 0);
}

} // namespace

namespace {

// The failure table: each operation's answer, from a scripted answerer, and the box it shows.
TEST(UserControllerTest, FailuresShowTheirBoxes)
{
    FakeHttp http;
    auto auth = std::make_shared<AuthClient>(http, AuthEndpoints{"http://a", "http://t", "k"}, nullptr);
    // Stands in for the screen and collects the boxes, so no scene or engine frames are needed.
    auto services = std::make_shared<FakeListServices>();
    UserController user(auth, services);
    // One refusal serves all the operations, so the box depends on which operation failed and how,
    // not on the code in the reply.
    const HttpReply signedIn{200, R"({"kind":"identitytoolkit#VerifyPasswordResponse","localId":"u1","email":"a@x","idToken":"T","refreshToken":"R","expiresIn":"3600"})"};
    const HttpReply refused{400, R"({"error":{"code":400,"message":"EMAIL_EXISTS"}})"};
    const HttpReply noAnswer{0, {}, HttpFailure::Timeout};
    const HttpReply serverError{500, R"({"error":{"code":500,"message":"INTERNAL_ERROR"}})"};
    const HttpReply loginPage{200, "<html>Welcome to the hotel network</html>"};
    // The suffix names the part of the profile that failed: the three updates share one text and
    // differ only in "(Profile)", "(E-mail)" or "(Password)".
    const auto text = [](const char *key, const char *suffix = "") {
        return Localization::Text(QString::fromLatin1(key)) + QString::fromLatin1(suffix);
    };
    // All rows share one client, so their order counts: the successful sign-in comes before the
    // updates and the deletion, which then run with its session. The same missing answer reads
    // differently by operation, a failed login for the sign-in but a timeout for the reset. A
    // failed deletion shows no box here; its caller gets the outcome and has to tell the user.
    const struct
    {
        const char *name;
        HttpReply reply;
        std::function<void(UserController::Done)> call;
        QString box; // empty: none
        bool ok;
    } cases[] = {
        {"sign-in cancelled", noAnswer, [&](auto d) { user.LoginUser("a@x", "pw", d); }, text("MessageFailedLogin"), false},
        {"sign-in failed", refused, [&](auto d) { user.LoginUser("a@x", "pw", d); }, text("MessageFailedLoginByInput"), false},
        {"create cancelled", noAnswer, [&](auto d) { user.GenerateUser("a@x", "pw", d); }, text("MessageFailedLogin"), false},
        {"create failed", refused, [&](auto d) { user.GenerateUser("a@x", "pw", d); }, text("MessageFailedLoginByInput"), false},
        {"sign-in, the service failed", serverError, [&](auto d) { user.LoginUser("a@x", "pw", d); },
         text("MessageAccountServiceFailed"), false},
        {"sign-in, a login page", loginPage, [&](auto d) { user.LoginUser("a@x", "pw", d); }, text("MessageFailedLogin"), false},
        {"reset sent", {200, R"({"kind":"identitytoolkit#GetOobConfirmationCodeResponse","email":"a@x"})"},
         [&](auto d) { user.SendPasswordResetEmail(" a@x ", d); }, text("MessageSendPasswordResetEmail"), true},
        {"reset not sent", refused, [&](auto d) { user.SendPasswordResetEmail("a@x", d); },
         text("MessageFailedSendPasswordResetEmail"), false},
        {"reset, a login page", loginPage, [&](auto d) { user.SendPasswordResetEmail("a@x", d); },
         text("MessageFailedSendPasswordResetEmail"), false},
        {"reset, the service failed", serverError, [&](auto d) { user.SendPasswordResetEmail("a@x", d); },
         text("MessageAccountServiceFailed"), false},
        {"reset, no answer", noAnswer, [&](auto d) { user.SendPasswordResetEmail("a@x", d); }, text("MessageCloudTimeout"), false},
        {"sign-in", signedIn, [&](auto d) { user.LoginUser(" a@x ", " pw ", d); }, QString(), true},
        {"name not saved", refused, [&](auto d) { user.UpdateUserProfile("Ann", d); }, text("MessageFailedUpdate", "(Profile)"), false},
        {"e-mail not changed", refused, [&](auto d) { user.UpdateUserEmail("b@x", d); }, text("MessageFailedUpdate", "(E-mail)"), false},
        {"password not changed", noAnswer, [&](auto d) { user.UpdateUserPassword("pw2", d); },
         text("MessageFailedUpdate", "(Password)"), false},
        {"not deleted", refused, [&](auto d) { user.DeleteUser([d](const AuthOutcome &o) { d(o.ok()); }); }, QString(), false},
    };
    for (const auto &c : cases) {
        services->notices.clear();
        // Emptied for each row, so the trimming check below sees this row's bodies only. An
        // untrimmed " a@x " would leave a blank before the address and be caught there.
        http.sent.clear();
        http.answerer = [&c](const FakeHttp::Sent &) { return c.reply; };
        // Tells a callback that reported failure from one that never came.
        std::optional<bool> ok;
        c.call([&ok](bool went) { ok = went; });
        ASSERT_TRUE(waitUntil([&] { return ok.has_value(); })) << c.name;
        EXPECT_EQ(*ok, c.ok) << c.name;
        // Joined with a bar, so two boxes for one failure, or a box where none belongs, cannot
        // match.
        EXPECT_EQ(services->notices.join("|"), c.box) << c.name;
        // Inputs go trimmed, passwords included.
        for (const auto &sent : http.sent)
            EXPECT_FALSE(sent.body.contains(" a@x") || sent.body.contains(" pw")) << c.name << sent.body.toStdString();
    }
    // An empty address for the reset: its box, and nothing sent.
    services->notices.clear();
    http.sent.clear();
    user.SendPasswordResetEmail("  ", [](bool) {});
    // Checked without a wait: the empty address is turned down inside the call, before any request
    // is made.
    EXPECT_EQ(services->notices, QStringList{text("MessageNotUserID")});
    EXPECT_TRUE(http.sent.empty());
}

} // namespace
