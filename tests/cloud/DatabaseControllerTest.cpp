/*
 * Tests DatabaseController from two sides. One fixture runs it against a live back end in this
 * process, for round trips, the quota, access rights and paging; the other puts a scripted
 * FakeHttp under it, to compare the requests sent and to feed it broken answers. Operations answer
 * through callbacks on the Qt event loop, so the helpers start one, pump events with waitUntil and
 * return what the callback stored.
 */
#include "CloudTestSupport.h"
#include "cloud/DatabaseController.h"
#include "model/DiagramText.h"
#include "storage/SaveDiagramHelper.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <set>

namespace relmap::test {

namespace {

// A missing file is recorded as a failure but does not stop the test, which then goes on with an
// empty text.
QString fixtureText()
{
    QFile file(QStringLiteral(RELMAP_TEST_DATA "/diagram.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// The ID is left alone here; the gallery test counts on 45 of these staying 45 separate rows.
Diagram fixtureDiagram(const QString &name)
{
    Diagram d;
    d.Name = name;
    d.Detail = "detail of " + name;
    d.Category = Category::Novel;
    d.DiagramJson = fixtureText();
    return d;
}

// A write's answer without its writer.
DatabaseController::WriteDone only(DatabaseController::Done done)
{
    // done is captured by value, since the answer comes long after this function has returned.
    return [done](const CloudError &e, const AccountUser &) { done(e); };
}

// The diagram text as the reader takes it, written back in the one canonical form.
QString canonical(const QString &text)
{
    // Member order and left-out empty lists disappear on this way through the model, so two texts
    // of the same diagram compare equal even when their bytes differ.
    MyDiagram read;
    QString error;
    EXPECT_TRUE(DiagramText::Read(text, &read, &error)) << error.toStdString();
    return DiagramText::Write(read);
}

// One test user with a session and controller of its own, so that several users can act on the
// same back end within a test. notices collects the message keys the controller reports through
// its callback.
struct Signed
{
    std::shared_ptr<AuthClient> auth;
    std::unique_ptr<DatabaseController> db;
    QStringList notices;
};

class DatabaseControllerTest : public ::testing::Test
{
protected:
    TestBackend backend;
    CloudHttp http;

    // Signs up a new account and, when a name is given, sets it before the controller is made. No
    // session vault is passed, so these users share no session file.
    std::unique_ptr<Signed> user(const QString &email, const QString &name = {})
    {
        auto s = std::make_unique<Signed>();
        s->auth = std::make_shared<AuthClient>(http, endpointsOf(backend), nullptr);
        await<AuthOutcome>([&](auto d) { s->auth->SignUp(email, "secret12", d); });
        if (!name.isEmpty())
            await<AuthOutcome>([&](auto d) { s->auth->UpdateDisplayName(name, d); });
        // The callback needs the address of the Signed itself: s is moved out to the caller on
        // return, while the object it owns stays in place.
        Signed *raw = s.get();
        s->db = std::make_unique<DatabaseController>(http, rootOf(backend), s->auth,
                                                     [raw](const QString &key) { raw->notices << key; });
        return s;
    }
    // For writes and deletes, which return whether they were started and give their result later.
    // Both are checked: a call that returns false fails at once, and a missing answer fails after
    // the wait and comes back as the key "no answer".
    static CloudError run(const std::function<bool(DatabaseController::Done)> &call)
    {
        std::optional<CloudError> got;
        EXPECT_TRUE(call([&got](const CloudError &e) { got = e; }));
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
        return got.value_or(CloudError{"no answer"});
    }
    // For list reads. The call's type returns nothing, so a read that never starts shows up as the
    // wait running out, not as a false result.
    static std::pair<CloudError, SummaryPage> page(const std::function<void(DatabaseController::PageDone)> &call)
    {
        std::optional<std::pair<CloudError, SummaryPage>> got;
        call([&got](const CloudError &e, const SummaryPage &p) { got = {e, p}; });
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
        return got.value_or(std::pair{CloudError{"no answer"}, SummaryPage{}});
    }
    // Does for a single diagram's text what page() does for a list.
    static std::pair<CloudError, QString> text(const std::function<void(DatabaseController::TextDone)> &call)
    {
        std::optional<std::pair<CloudError, QString>> got;
        call([&got](const CloudError &e, const QString &t) { got = {e, t}; });
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
        return got.value_or(std::pair{CloudError{"no answer"}, QString()});
    }
};

// Takes one backup through its whole life: written, replaced, listed, read back and deleted. The
// steps build on each other, so most of them stop the test when they fail.
TEST_F(DatabaseControllerTest, BackupRoundTripsThroughTheBackEnd)
{
    auto ann = user("ann@example.com", "Ann");
    Diagram d = fixtureDiagram("Family");
    const QString written = d.DiagramJson;
    // Being set in the callback, this serves both as the sign that the answer came and as the
    // writer it named.
    std::optional<AccountUser> writer;
    ASSERT_TRUE(ann->db->WriteUserDiagram(d, [&writer](const CloudError &e, const AccountUser &w) {
        EXPECT_FALSE(e) << e.messageKey.toStdString();
        writer = w;
    }));
    ASSERT_TRUE(waitUntil([&] { return writer.has_value(); }));
    EXPECT_EQ(d.DiagramJson, written); // the entry keeps its text
    EXPECT_TRUE(d.UserName.isEmpty()) << "the caller names the writer, once the write is done";
    EXPECT_EQ(writer->displayName, "Ann");
    EXPECT_EQ(writer->userId, ann->auth->currentUser()->userId);
    // A second backup of the same diagram replaces the first.
    d.Name = "Family, later";
    // d keeps its ID, so this write lands on the same paths as the first; that is why the list
    // below has one row, with the later name.
    ASSERT_FALSE(run([&](auto done) { return ann->db->WriteUserDiagram(d, only(done)); }));

    auto [error, got] = page([&](auto done) { ann->db->ReadUserDiagramSummaries(nullptr, done); });
    ASSERT_FALSE(error) << error.messageKey.toStdString();
    ASSERT_EQ(got.diagrams.size(), 1u);
    const Diagram &summary = *got.diagrams[0];
    EXPECT_EQ(summary.ID, d.ID);
    EXPECT_EQ(summary.Name, "Family, later");
    EXPECT_EQ(summary.Category, Category::Novel);
    EXPECT_EQ(summary.UserId, ann->auth->currentUser()->userId);
    EXPECT_TRUE(summary.DiagramJson.isEmpty()); // the list never carries diagram texts
    // Stamps of one fixed width sort as text in order of time, which the gallery test relies on
    // when it compares them as strings.
    EXPECT_EQ(summary.UpdateAt.size(), 17);

    // The database renders the tree in its own order, without the empty lists; the reader takes it.
    auto [readError, back] = text([&](auto done) { ann->db->ReadUserDiagramJson(d.ID, done); });
    ASSERT_FALSE(readError);
    // Shows that the text came from the database's own rendering, so the canonical comparison
    // below has a real difference to level out.
    EXPECT_NE(back, written);
    EXPECT_EQ(canonical(back), canonical(written));
    const std::string node = "/users/" + ann->auth->currentUser()->userId.toStdString();
    // This request carries no token; the database has to refuse it even though the node exists.
    EXPECT_EQ(backend.db("GET", node + "/_user_name").status, 401) << "a user's node is theirs alone";

    ASSERT_FALSE(run([&](auto done) { return ann->db->DeleteUserDiagram(d.ID, done); }));
    EXPECT_TRUE(page([&](auto done) { ann->db->ReadUserDiagramSummaries(nullptr, done); }).second.diagrams.empty());
    // A node that is not there is a failed read, not a diagram "null".
    EXPECT_EQ(text([&](auto done) { ann->db->ReadUserDiagramJson(d.ID, done); }).first.messageKey,
              "MessageCloudNotFound");
}

TEST_F(DatabaseControllerTest, ABackupPastTheQuotaSaysTheStorageIsFull)
{
    // The server works from a copy of the options taken at start, so the new quota needs the
    // restart. The user is signed up afterwards, on the same port.
    backend.options().quotaBytes = 2000;
    backend.restart();
    auto ann = user("ann@example.com", "Ann");
    Diagram d = fixtureDiagram("Family");
    // At 3000 letters the detail alone is larger than the quota of 2000 bytes, whatever the
    // diagram text adds.
    d.Detail = QString(3000, 'd');
    EXPECT_EQ(run([&](auto done) { return ann->db->WriteUserDiagram(d, only(done)); }).messageKey,
              "MessageCloudQuotaFull");
    // The refused write must leave no part behind, so the list stays empty.
    EXPECT_TRUE(page([&](auto done) { ann->db->ReadUserDiagramSummaries(nullptr, done); }).second.diagrams.empty());
}

// Publishes 45 diagrams, then compares reading them in pages with reading them at once, in both
// orders and by category. Later steps use the rows left by earlier ones, so the counts depend on
// the order of the steps.
TEST_F(DatabaseControllerTest, GalleryReadsInPagesInTheOrderOfReadingAll)
{
    auto ann = user("ann@example.com", "Ann");
    // Written as the app publishes, one by one.
    for (int i = 0; i < 45; ++i) {
        Diagram d = fixtureDiagram(QStringLiteral("P%1").arg(i));
        // Waiting for each answer before the next write makes the time stamps follow the order of
        // publishing.
        ASSERT_FALSE(run([&](auto done) { return ann->db->WriteGlobalDiagram(d, only(done)); }));
    }

    // This client never signs in: the gallery has to be readable without an account.
    auto anonymous = std::make_shared<AuthClient>(http, endpointsOf(backend), nullptr);
    DatabaseController reader(http, rootOf(backend), anonymous, {});
    // Category -1 reads across all categories, and 1000 is far above the 45 rows, so a single page
    // holds everything.
    auto [allError, all] = page([&](auto done) { reader.ReadGlobalDiagramSummaries(-1, {}, nullptr, done, 1000); });
    ASSERT_FALSE(allError);
    ASSERT_EQ(all.diagrams.size(), 45u);
    EXPECT_TRUE(all.atEnd);
    for (size_t i = 1; i < all.diagrams.size(); ++i)
        EXPECT_LE(all.diagrams[i - 1]->UpdateAt, all.diagrams[i]->UpdateAt) << "oldest first";

    // Page by page, in either order, the rows are those of reading all at once.
    auto paged = [&reader](int category) {
        // Each read gets the previous page to continue from, and a null pointer for the first.
        // With 45 rows and a page size of 20 the pages hold 20, 20 and 5. A row repeated or lost
        // at a page border shows up when the IDs are compared with the full list.
        std::vector<QString> ids;
        std::optional<SummaryPage> last;
        // The guard ends the loop after ten pages, so a reader that never reports atEnd gives a
        // failed comparison instead of a hang.
        for (int guard = 0; guard < 10 && !(last && last->atEnd); ++guard) {
            // last can be passed by address because page() waits for the answer before last is
            // assigned again.
            auto [e, p] = page([&](auto done) { reader.ReadGlobalDiagramSummaries(category, {}, last ? &*last : nullptr, done, 20); });
            EXPECT_FALSE(e);
            for (const auto &d : p.diagrams)
                ids.push_back(d->ID);
            last = p;
        }
        return ids;
    };
    std::vector<QString> whole;
    for (const auto &d : all.diagrams)
        whole.push_back(d->ID);
    EXPECT_EQ(paged(-1), whole);
    reader.SetNewestFirst(true);
    const std::vector<QString> newest = paged(-1);
    // The exact mirror is asked for, so rows with equal stamps must also swap places.
    EXPECT_EQ(newest, std::vector<QString>(whole.rbegin(), whole.rend()));
    // Every publication here is a Novel, so filtering by that category must change neither the
    // rows nor their order.
    EXPECT_EQ(paged(int(Category::Novel)), newest);
    reader.SetNewestFirst(false);

    // Only its publisher removes a publication.
    auto bob = user("bob@example.com", "Bob");
    // The denial comes from the back end: Bob is signed in and his delete is sent, but the
    // publication is Ann's.
    EXPECT_EQ(run([&](auto done) { return bob->db->DeleteGlobalDiagram(whole[0], done); }).messageKey,
              "MessageCloudDenied");
    // Takes the gallery from 45 rows to 44, the number the category read below expects.
    ASSERT_FALSE(run([&](auto done) { return ann->db->DeleteGlobalDiagram(whole[0], done); }));
    EXPECT_EQ(text([&](auto done) { reader.ReadGlobalDiagramJson(whole[0], done); }).first.messageKey,
              "MessageCloudNotFound");
    auto [oneError, one] = text([&](auto done) { reader.ReadGlobalDiagramJson(whole[1], done); });
    EXPECT_FALSE(oneError);
    EXPECT_EQ(canonical(one), canonical(fixtureText()));

    // The category form matches the names the summaries carry.
    auto [catError, novels] = page([&](auto done) { reader.ReadGlobalDiagramSummaries(int(Category::Novel), {}, nullptr, done, 100); });
    ASSERT_FALSE(catError);
    EXPECT_EQ(novels.diagrams.size(), 44u);
    EXPECT_TRUE(page([&](auto done) { reader.ReadGlobalDiagramSummaries(int(Category::General), {}, nullptr, done, 100); })
                    .second.diagrams.empty());

    // Deleting everything of a user takes the backups and the publications in one write.
    Diagram backup = fixtureDiagram("Mine");
    // Puts a backup beside the 44 publications, so the delete that follows has both kinds to
    // remove.
    ASSERT_FALSE(run([&](auto done) { return ann->db->WriteUserDiagram(backup, only(done)); }));
    ASSERT_FALSE(run([&](auto done) { return ann->db->DeleteEverythingOfUser(done); }));
    EXPECT_TRUE(page([&](auto done) { reader.ReadGlobalDiagramSummaries(-1, {}, nullptr, done, 1000); }).second.diagrams.empty());
    EXPECT_TRUE(page([&](auto done) { ann->db->ReadUserDiagramSummaries(nullptr, done); }).second.diagrams.empty());
}

// ---- what is sent, and what is made of hostile answers, through a fake answerer ----

class DatabaseFakeTest : public ::testing::Test
{
protected:
    // The order of these members matters: http is handed to auth, and both to db, so each must be
    // built before the next and outlive it.
    FakeHttp http;
    // The short host names tell the services apart in what was sent: "a" for accounts, "t" for
    // tokens and "db" for the database. An answerer can choose its reply by url.host().
    std::shared_ptr<AuthClient> auth = std::make_shared<AuthClient>(http, AuthEndpoints{"http://a", "http://t", "k"}, nullptr);
    QStringList notices;
    DatabaseController db{http, "http://db/", auth, [this](const QString &key) { notices << key; }};

    // Signs in through a scripted answer, which leaves the session with user u1 and token T1; the
    // request tests look for both in the URLs. Call it before setting an answerer of your own,
    // since it replaces the answerer twice.
    void signIn()
    {
        http.answerer = [](const FakeHttp::Sent &) {
            return HttpReply{200, R"({"kind":"identitytoolkit#VerifyPasswordResponse","localId":"u1","email":"a@x","displayName":"Ann","idToken":"T1","refreshToken":"R1","expiresIn":"3600"})"};
        };
        await<AuthOutcome>([&](auto d) { auth->SignIn("a@x", "pw", d); });
        // Drops the sign-in request, so a test counts just the requests it causes itself.
        http.sent.clear();
        // As the database answers a write: with the members written.
        http.answerer = [](const FakeHttp::Sent &s) { return HttpReply{200, s.method == "PATCH" ? s.body : "null"}; };
    }
    // Unlike run(), this records no failure of its own: a call that never answers comes back as
    // the key "none" after the wait, for the caller's check to catch.
    CloudError sendDone(const std::function<bool(DatabaseController::Done)> &call)
    {
        std::optional<CloudError> got;
        call([&got](const CloudError &e) { got = e; });
        waitUntil([&] { return got.has_value(); });
        return got.value_or(CloudError{"none"});
    }
};

TEST_F(DatabaseFakeTest, WritesAndDeletesAreOneMultiPathPatchEach)
{
    // Signed out, an operation on a user's data returns false, reports one notice and sends
    // nothing.
    EXPECT_FALSE(db.WriteUserDiagram(fixtureDiagram("x"), [](auto, auto) {}));
    EXPECT_FALSE(db.DeleteUserDiagram("d1", [](auto) {}));
    EXPECT_FALSE(db.ReadUserDiagramSummaries(nullptr, [](auto, auto) {}));
    EXPECT_EQ(notices, QStringList({"MessagePleaseLogin", "MessagePleaseLogin", "MessagePleaseLogin"}));
    EXPECT_TRUE(http.sent.empty());

    signIn();
    Diagram d = fixtureDiagram("Family");
    d.ID = "d1";
    // The expected diagram is a JSON object because the database stores it as a tree, not as a
    // text inside a text.
    const QJsonObject tree = QJsonDocument::fromJson(d.DiagramJson.toUtf8()).object();
    // The summary names the writer; the diagram handed over is left as it is.
    Diagram named = d;
    named.UserId = "u1";
    named.UserName = "Ann";
    const struct
    {
        std::function<bool(DatabaseController::Done)> call;
        const char *url;
        // A function, so the expected body is built in the loop, after the write it is compared
        // with.
        std::function<QJsonObject()> body;
    } cases[] = {
        {[&](auto done) { return db.WriteUserDiagram(d, only(done)); }, "http://db/users/u1.json?auth=T1",
         [&] {
             // The keys are paths below the node in the URL: "diagram_jsons/d1" patched at
             // users/u1 reaches /users/u1/diagram_jsons/d1. Publications are patched at the root
             // instead, since their text and summary lie in two top-level nodes.
             return QJsonObject{{"_user_name", "Ann"}, {"diagram_jsons/d1", tree},
                                {"diagram_summaries/d1", DatabaseController::SummaryOf(named)}};
         }},
        {[&](auto done) { return db.WriteGlobalDiagram(d, only(done)); }, "http://db/.json?auth=T1",
         [&] {
             return QJsonObject{{"global_diagram_jsons/d1", tree},
                                {"global_diagram_summaries/d1", DatabaseController::SummaryOf(named)}};
         }},
        {[&](auto done) { return db.DeleteUserDiagram("d1", done); }, "http://db/users/u1.json?auth=T1",
         [] { return QJsonObject{{"diagram_jsons/d1", QJsonValue::Null}, {"diagram_summaries/d1", QJsonValue::Null}}; }},
        {[&](auto done) { return db.DeleteGlobalDiagram("d1", done); }, "http://db/.json?auth=T1",
         [] {
             // In a multi-path update a null value removes its path, so a delete is a patch too,
             // and the text and summary go together.
             return QJsonObject{{"global_diagram_jsons/d1", QJsonValue::Null},
                                {"global_diagram_summaries/d1", QJsonValue::Null}};
         }},
    };
    for (const auto &c : cases) {
        http.sent.clear();
        EXPECT_FALSE(sendDone(c.call));
        // One request carries both text and summary; with two, a break between them could leave
        // one without the other.
        ASSERT_EQ(http.sent.size(), 1u) << c.url;
        EXPECT_EQ(http.sent[0].method, "PATCH");
        EXPECT_EQ(http.sent[0].url.toString().toStdString(), c.url);
        QJsonObject sent = QJsonDocument::fromJson(http.sent[0].body).object();
        QJsonObject expected = c.body();
        // The time stamps are the writer's clock.
        for (const char *key : {"diagram_summaries/d1", "global_diagram_summaries/d1"})
            if (sent.value(key).isObject()) {
                // Only writes get here; for a delete the value is null and is compared as it
                // stands. toObject() gives copies, so the stamps are taken out of s and e and both
                // are put back below.
                QJsonObject s = sent.value(key).toObject(), e = expected.value(key).toObject();
                EXPECT_EQ(s["UpdateAt"].toString().size(), 17);
                EXPECT_EQ(s["UserId"], "u1");
                // The summary must not carry the diagram text, or each list read would load it
                // too.
                EXPECT_EQ(s["DiagramJson"], "");
                for (const char *stamp : {"UpdateAt", "OrderCategory"}) {
                    s.remove(stamp);
                    e.remove(stamp);
                }
                sent[key] = s;
                expected[key] = e;
            }
        EXPECT_EQ(sent, expected) << http.sent[0].body.toStdString();
    }
    // Still the three from before signing in: the operations of a signed-in user raise no notice.
    EXPECT_TRUE(notices.size() == 3);
}

// Feeds the list read and the text read answers that are malformed, oversized or failed, and
// checks that each ends in the right message key. A bad row costs only itself: it is counted in
// skipped and the rows beside it are still delivered.
TEST_F(DatabaseFakeTest, HostileAnswersAreRefusedWithAMessage)
{
    signIn();
    const QByteArray bombSummary = [] {
        // A PNG that declares 60000 x 60000 pixels.
        QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray::fromHex("0000ea600000ea600806000000");
        png += QByteArray(4, '\0');
        // The picture is a few bytes that claim 3.6 billion pixels, so its row has to be turned
        // down by the declared size, before any memory is taken for it. The plain row "ok" beside
        // it must survive, hence 1 row and 1 skipped.
        QJsonObject s{{"ID", "b1"}, {"Name", "bomb"}, {"ImageBase64", QString::fromLatin1(png.toBase64())}, {"UpdateAt", "1"}};
        return QJsonDocument(QJsonObject{{"b1", s}, {"ok", QJsonObject{{"ID", "ok"}, {"UpdateAt", "2"}}}}).toJson();
    }();
    const struct
    {
        HttpReply reply;
        const char *error; // "" when the page reads
        size_t rows;
        // Entries left out of an otherwise readable page. In the row with a, b and c, a is a text
        // instead of an object and c has an ID that differs from its key, so b alone is kept: 1
        // row, 2 skipped.
        int skipped;
    } pages[] = {
        {{200, "null"}, "", 0, 0},
        {{200, "<html>"}, "MessageCloudBadAnswer", 0, 0},
        {{200, "[1,2]"}, "MessageCloudBadAnswer", 0, 0},
        {{200, R"({"a":"text","b":{"ID":"b","UpdateAt":"1"},"c":{"ID":"not-c"}})"}, "", 1, 2},
        {{200, bombSummary}, "", 1, 1},
        {{401, R"({"error":"Permission denied"})"}, "MessageCloudDenied", 0, 0},
        {{500, "oops"}, "MessageCloudFailed", 0, 0},
        {{507, R"({"error":"Storage quota exceeded"})"}, "MessageCloudQuotaFull", 0, 0},
        {{0, {}, HttpFailure::Timeout}, "MessageCloudTimeout", 0, 0},
        {{0, {}, HttpFailure::TooLarge}, "MessageCloudTooLarge", 0, 0},
        {{0, {}, HttpFailure::Offline}, "MessageCloudOffline", 0, 0},
    };
    for (const auto &c : pages) {
        http.answerer = [&c](const FakeHttp::Sent &s) {
            // The refresh after a refused token answers as the service does.
            if (s.url.host() == "t")
                return HttpReply{200, R"({"id_token":"T2","refresh_token":"R2","expires_in":"3600"})"};
            // The database gives the same reply however often it is asked, so a new token does not
            // help in the 401 case, which must end as MessageCloudDenied.
            return c.reply;
        };
        std::optional<std::pair<CloudError, SummaryPage>> got;
        db.ReadGlobalDiagramSummaries(-1, {}, nullptr, [&got](auto e, auto p) { got = {e, p}; });
        ASSERT_TRUE(waitUntil([&] { return got.has_value(); })) << c.reply.body.toStdString();
        EXPECT_EQ(got->first.messageKey.toStdString(), c.error) << c.reply.body.toStdString();
        EXPECT_EQ(got->second.diagrams.size(), c.rows) << c.reply.body.toStdString();
        EXPECT_EQ(got->second.skipped, c.skipped) << c.reply.body.toStdString();
    }

    // Overlong texts are cut as they are read; the row stays.
    http.answerer = [](const FakeHttp::Sent &) {
        // The name is 20 << 20, about 21 million letters. FakeHttp replaces Send, so no body limit
        // of the network layer steps in, and the caps of the summary reader itself are what is
        // tested.
        return HttpReply{200, R"({"n":{"ID":"n","UpdateAt":"1","Name":")" + QByteArray(20 << 20, 'n') + R"(","Detail":")" +
                                  QByteArray(20000, 'd') + R"(","Link":"https://example.com/)" + QByteArray(3000, 'l') +
                                  R"("}})"};
    };
    const auto [capError, capped] = [&] {
        std::optional<std::pair<CloudError, SummaryPage>> got;
        db.ReadGlobalDiagramSummaries(-1, {}, nullptr, [&got](auto e, auto p) { got = {e, p}; });
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
        return got.value_or(std::pair{CloudError{"none"}, SummaryPage{}});
    }();
    EXPECT_FALSE(capError);
    ASSERT_EQ(capped.diagrams.size(), 1u);
    // Equality with the limit shows that the text was cut there, neither dropped nor left longer.
    EXPECT_EQ(capped.diagrams[0]->Name.size(), DatabaseController::kMaxNameLength);
    EXPECT_EQ(capped.diagrams[0]->Detail.size(), DatabaseController::kMaxDetailLength);
    EXPECT_EQ(capped.diagrams[0]->Link.size(), DatabaseController::kMaxLinkLength);

    // A bare null is how the database answers for a node that does not exist, so it means not
    // found, while the quoted "null" is a JSON string and a bad answer. The last text has just
    // Persons and must be accepted, because the database leaves out empty lists.
    const struct
    {
        QByteArray body;
        const char *error;
    } texts[] = {
        {"null", "MessageCloudNotFound"},
        {"\"null\"", "MessageCloudBadAnswer"},
        {"[]", "MessageCloudBadAnswer"},
        {R"({"Persons":"not a list"})", "MessageCloudBadAnswer"},
        {R"({"Persons":[{"ID":"a","Name":"A"}]})", ""},
    };
    for (const auto &c : texts) {
        http.answerer = [&c](const FakeHttp::Sent &) { return HttpReply{200, c.body}; };
        std::optional<CloudError> got;
        // Only the error key is kept; the diagram text that comes with it is not looked at here.
        db.ReadGlobalDiagramJson("x", [&got](auto e, auto) { got = e; });
        ASSERT_TRUE(waitUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->messageKey.toStdString(), c.error) << c.body.toStdString();
    }
}

// The order of the two steps shows in the third case: JSON first wraps the value in quotes and
// puts a backslash before the inner quote, then the percent step turns that pair into %5C%22. The
// space becomes %20, & becomes %26 and + becomes %2B, so none of them can end the parameter or be
// read as a space, and é is encoded as its two UTF-8 bytes.
TEST(DatabaseQueryTest, ValuesAreJsonThenPercentEncoded)
{
    const struct
    {
        const char *value;
        const char *encoded;
    } cases[] = {
        {"$key", "%22%24key%22"},
        {"UpdateAt", "%22UpdateAt%22"},
        {"a b&c+d\"é", "%22a%20b%26c%2Bd%5C%22%C3%A9%22"},
        {"", "%22%22"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DatabaseController::QueryValue(QString::fromUtf8(c.value)).toStdString(), c.encoded) << c.value;
}

} // namespace
} // namespace relmap::test
