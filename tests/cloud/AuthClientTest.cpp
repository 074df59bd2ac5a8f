#include "CloudTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace relmap::test {

namespace {

// The clients refer to http and, through the clock lambda, to backend. Tests therefore hold them
// as locals, which are destroyed before the fixture's members.
class AuthClientTest : public ::testing::Test
{
protected:
    TestBackend backend;
    QTemporaryDir dir;
    CloudHttp http;

    QString vaultFile() const { return dir.filePath("account.json"); }
    std::unique_ptr<AuthClient> client()
    {
        // The client's clock is the back end's, so tests move both together.
        return std::make_unique<AuthClient>(http, endpointsOf(backend),
                                            std::make_unique<FileSessionVault>(vaultFile()),
                                            [this] { return backend.now(); });
    }
    // Turns a callback operation into a return value. If no answer comes in time, await fails the
    // test and returns a default AuthOutcome.
    static AuthOutcome run(const std::function<void(AuthClient::Done)> &call)
    {
        return await<AuthOutcome>(call);
    }
    // WithIdToken answers with two values and await carries one, so the token goes out through
    // got. It is stored before done is called, since done is what ends the wait.
    static QString token(AuthClient &c)
    {
        QString got;
        await<AuthOutcome>([&](auto done) {
            c.WithIdToken([&got, done](const AuthOutcome &o, const QString &t) {
                got = t;
                done(o);
            });
        });
        return got;
    }
};

TEST(AuthErrorCodeTest, ReadsTheServiceFormsAndNothingElse)
{
    const struct
    {
        // The answer as received, which may be something other than JSON.
        const char *body;
        // The expected code, cut before the " : " detail. It is empty when the body names none:
        // the numeric "code":500 alone is not used in its place.
        const char *code;
    } cases[] = {
        {R"({"error":{"code":400,"message":"EMAIL_EXISTS","errors":[{"message":"EMAIL_EXISTS"}]}})", "EMAIL_EXISTS"},
        {R"({"error":{"code":400,"message":"WEAK_PASSWORD : Password should be at least 6 characters"}})",
         "WEAK_PASSWORD"},
        {R"({"error":{"code":400,"message":"TOO_MANY_ATTEMPTS_TRY_LATER : Too many unsuccessful login attempts.  Please include reCaptcha verification or try again later","status":"INVALID_ARGUMENT"}})",
         "TOO_MANY_ATTEMPTS_TRY_LATER"},
        // A detail with colons of its own stays out of the code.
        {R"({"error":{"message":"INVALID_ARGUMENT : bad: value : here"}})", "INVALID_ARGUMENT"},
        {R"({"error":"invalid_grant"})", "invalid_grant"},
        {"<html><body>502 Bad Gateway</body></html>", ""},
        {R"({"error":{"code":500}})", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AuthErrorCode(c.body).toStdString(), c.code) << c.body;
}

TEST_F(AuthClientTest, SignsUpSignsInAndKeepsTheSessionOnlyForTheUser)
{
    auto a = client();
    ASSERT_TRUE(run([&](auto d) { a->SignUp("ann@example.com", "secret12", d); }).ok());
    ASSERT_TRUE(a->currentUser());
    EXPECT_EQ(a->currentUser()->email, "ann@example.com");

    // The address differs from the first only in case and must still count as taken. The temporary
    // client is destroyed as soon as SignUp returns, so this also needs the answer to arrive
    // without it.
    const AuthOutcome twice = run([&](auto d) { client()->SignUp("ANN@example.com", "secret12", d); });
    EXPECT_EQ(twice.kind, AuthOutcome::Kind::Refused);
    EXPECT_EQ(twice.code, "EMAIL_EXISTS");

    auto b = client();
    const AuthOutcome wrong = run([&](auto d) { b->SignIn("ann@example.com", "wrong-one", d); });
    EXPECT_EQ(wrong.kind, AuthOutcome::Kind::Refused);
    // A refused sign-in must not leave a half-set user behind.
    EXPECT_FALSE(b->currentUser());
    ASSERT_TRUE(run([&](auto d) { b->SignIn("ann@example.com", "secret12", d); }).ok());
    ASSERT_TRUE(run([&](auto d) { b->UpdateDisplayName("Ann", d); }).ok());
    EXPECT_EQ(b->currentUser()->displayName, "Ann");

    // The kept session is the user's alone and holds no password.
    QFile kept(vaultFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    struct stat info{};
    ASSERT_EQ(::stat(vaultFile().toLocal8Bit().constData(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(kept.readAll().contains("secret12"));

    // The next run signs in from it, with the name the service has now.
    auto next = client();
    // The vault holds what b saved, as b signed in after a on the same file.
    ASSERT_TRUE(run([&](auto d) { next->Restore(d); }).ok());
    ASSERT_TRUE(next->currentUser());
    EXPECT_EQ(next->currentUser()->userId, b->currentUser()->userId);
    EXPECT_EQ(next->currentUser()->displayName, "Ann");

    // Signing out removes the file too, so a new client finds nothing to restore and reports
    // SignedOut, not a refusal.
    next->SignOut();
    EXPECT_FALSE(QFile::exists(vaultFile()));
    EXPECT_EQ(run([&](auto d) { client()->Restore(d); }).kind, AuthOutcome::Kind::SignedOut);
}

TEST_F(AuthClientTest, RefreshesBeforeExpiryAndSignsOutWhenTheServiceRefuses)
{
    auto a = client();
    ASSERT_TRUE(run([&](auto d) { a->SignUp("bob@example.com", "secret12", d); }).ok());
    const QString first = token(*a);
    EXPECT_EQ(token(*a), first); // fresh: no refresh

    // 56 of the 60 minutes are gone, so the token is still valid with 4 minutes left, yet the
    // client must already replace it.
    backend.advance(56 * 60 * 1000); // within the margin of the one-hour token
    const QString second = token(*a);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(second, first);
    // The new token is the one the service accepts now.
    EXPECT_EQ(backend.accounts("lookup", {{"idToken", second.toStdString()}}).status, 200);

    // Deleted from another device: the next refresh is refused and ends the session here.
    auto other = client();
    ASSERT_TRUE(run([&](auto d) { other->SignIn("bob@example.com", "secret12", d); }).ok());
    ASSERT_TRUE(run([&](auto d) { other->DeleteAccount(d); }).ok());
    EXPECT_FALSE(other->currentUser());

    bool lost = false;
    // Set before the refresh is started, so the loss cannot go by unseen. The test waits for this
    // signal and ignores the callback of RefreshNow.
    a->onSessionLost = [&lost] { lost = true; };
    a->RefreshNow([](const AuthOutcome &, const QString &) {});
    ASSERT_TRUE(waitUntil([&] { return lost; }));
    EXPECT_FALSE(a->currentUser());
    EXPECT_FALSE(QFile::exists(vaultFile()));
}

TEST_F(AuthClientTest, AccountOperationsNeedAUserAndKeepTheSessionValid)
{
    auto a = client();
    bool answered = false;
    a->UpdatePassword("whatever1", [&answered](const AuthOutcome &) { answered = true; });
    a->DeleteAccount([&answered](const AuthOutcome &) { answered = true; });
    // A condition that never holds just runs the event loop for about 100 ms, giving a wrongly
    // queued answer the time to show up.
    waitUntil([] { return false; }, 100);
    EXPECT_FALSE(answered); // nothing happens, no answer, without a user

    ASSERT_TRUE(run([&](auto d) { a->SignUp("cy@example.com", "secret12", d); }).ok());
    ASSERT_TRUE(run([&](auto d) { a->SendEmailVerification(d); }).ok());
    EXPECT_FALSE(backend.codeFor("cy@example.com", "VERIFY_EMAIL").empty());

    // A new password revokes the old tokens; the client goes on with the new ones.
    ASSERT_TRUE(run([&](auto d) { a->UpdatePassword("secret34", d); }).ok());
    // The lookup succeeds only if the client took over the tokens that came with the password
    // change.
    EXPECT_EQ(backend.accounts("lookup", {{"idToken", token(*a).toStdString()}}).status, 200);
    ASSERT_TRUE(run([&](auto d) { a->UpdateEmail("cy2@example.com", d); }).ok());
    EXPECT_EQ(a->currentUser()->email, "cy2@example.com");
    // A separate client signs in with both new values, which shows that the service holds them and
    // not just the session of a.
    EXPECT_TRUE(run([&](auto d) { client()->SignIn("cy2@example.com", "secret34", d); }).ok());

    ASSERT_TRUE(run([&](auto d) { a->SendPasswordResetEmail("cy2@example.com", d); }).ok());
    EXPECT_FALSE(backend.codeFor("cy2@example.com", "PASSWORD_RESET").empty());
}

// Changes made together go one after another: a new address or password revokes the tokens the
// others were sent with, and refreshing those would end the session.
TEST_F(AuthClientTest, ChangesMadeTogetherAllLandAndKeepTheSession)
{
    auto a = client();
    ASSERT_TRUE(run([&](auto d) { a->SignUp("di@example.com", "secret12", d); }).ok());
    std::vector<AuthOutcome> outcomes;
    auto keep = [&outcomes](const AuthOutcome &o) { outcomes.push_back(o); };
    a->UpdateEmail("di2@example.com", keep);
    a->UpdateDisplayName("Di", keep);
    a->UpdatePassword("secret34", keep);
    a->UpdateDisplayName("Diana", keep);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 4; }, 10000));
    for (const AuthOutcome &o : outcomes)
        EXPECT_TRUE(o.ok()) << o.code.toStdString();
    ASSERT_TRUE(a->isSignedIn());
    EXPECT_EQ(a->currentUser()->email, "di2@example.com");
    EXPECT_EQ(a->currentUser()->displayName, "Diana");
    EXPECT_EQ(backend.accounts("lookup", {{"idToken", token(*a).toStdString()}}).status, 200);
    EXPECT_TRUE(run([&](auto d) { client()->SignIn("di2@example.com", "secret34", d); }).ok());
}

// The client knows from the ID token when the service would refuse to delete the account, so the
// data need not go before a refusal; signing in again makes the delete go through.
TEST_F(AuthClientTest, KnowsWhenTheSignInIsTooOldToDeleteTheAccount)
{
    auto a = client();
    ASSERT_TRUE(run([&](auto d) { a->SignUp("dee@example.com", "secret12", d); }).ok());
    EXPECT_FALSE(a->needsFreshSignIn());
    backend.advance(AuthClient::kRecentSignInMs - 30 * 1000); // accepted now, but not by the time the data is gone
    EXPECT_TRUE(a->needsFreshSignIn());
    backend.advance(60 * 1000);
    EXPECT_EQ(run([&](auto d) { a->DeleteAccount(d); }).code, "CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
    EXPECT_TRUE(a->isSignedIn());

    EXPECT_EQ(run([&](auto d) { a->Reauthenticate("dee@example.com", "wrong-one", d); }).kind, AuthOutcome::Kind::Refused);
    EXPECT_TRUE(a->needsFreshSignIn());
    ASSERT_TRUE(run([&](auto d) { a->Reauthenticate("dee@example.com", "secret12", d); }).ok());
    EXPECT_FALSE(a->needsFreshSignIn());
    ASSERT_TRUE(run([&](auto d) { a->DeleteAccount(d); }).ok());
    EXPECT_FALSE(a->isSignedIn());
}

TEST_F(AuthClientTest, NoAnswerIsACancelNeverAHang)
{
    CloudHttp quick;
    quick.setTimeoutMs(2000);
    // The test counts on nothing listening on port 1, so the connection is refused at once. The
    // outcome is then Offline, and the 2000 ms limit only bounds the wait.
    AuthEndpoints closed{"http://127.0.0.1:1/identitytoolkit.googleapis.com", "http://127.0.0.1:1/securetoken.googleapis.com", "k"};
    AuthClient a(quick, closed, nullptr);
    const AuthOutcome o = run([&](auto d) { a.SignIn("ann@example.com", "secret12", d); });
    // The kind tells that the service never decided anything; transport tells why. A wrong
    // password would be Refused instead.
    EXPECT_EQ(o.kind, AuthOutcome::Kind::Cancelled);
    EXPECT_EQ(o.transport, HttpFailure::Offline);
    EXPECT_FALSE(a.currentUser());
}

} // namespace
} // namespace relmap::test
