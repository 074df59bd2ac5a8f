#include "BackendProgram.h"
#include "CloudTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/common/ProgramRun.h"

#include <httplib.h>

#include <thread>

using namespace relmap;
using namespace relmap::test;

namespace {

using relmap::test::ProgramRun;
using relmap::test::run;

// The stored record of a diagram, as relmap-cli shows it.
QJsonObject shownRecord(const QString &data, const QString &id, const QString &workDir)
{
    const ProgramRun show = run(RELMAP_CLI, {"--data-dir", data, "show", id}, workDir);
    EXPECT_EQ(show.code, 0) << show.err.toStdString();
    return QJsonDocument::fromJson(show.out.toUtf8()).object();
}

// IDs in relmap-cli list.
QMap<QString, QString> listed(const QString &data, const QString &workDir)
{
    const ProgramRun list = run(RELMAP_CLI, {"--data-dir", data, "list"}, workDir);
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    QMap<QString, QString> byName;
    for (const QString &line : list.out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList cells = line.split('\t');
        if (cells.size() >= 2)
            byName.insert(cells[1], cells[0]);
    }
    return byName;
}

// Two users through the real app against the real back end: Ann signs up (and verifies her address
// by the mail's code), publishes a diagram and backs it up; Bob signs in and downloads it under a new
// id; Ann, signed in again from the kept session, deletes it locally and restores her backup under
// its old id.
TEST(CloudAppScriptTest, SignUpPublishDownloadAndRestore)
{
    QTemporaryDir dir;
    BackendProgram backend(dir.filePath("backend"));
    ASSERT_GT(backend.port, 0);
    const QStringList common{"--headless", "--lang", "en", "--backend", backend.root()};
    auto script = [&](const char *name) {
        const QString target = dir.filePath(QString::fromLatin1(name));
        QFile::copy(QStringLiteral(RELMAP_TEST_DATA "/") + name, target);
        return target;
    };
    const QString ann = dir.filePath("ann"), bob = dir.filePath("bob");

    ProgramRun app = run(RELMAP_APP, common + QStringList{"--data-dir", ann, "--script", script("sign-up.txt")}, dir.path());
    ASSERT_EQ(app.code, 0) << app.err.toStdString();
    EXPECT_FALSE(app.err.contains("secret12")) << "no password in the log";

    // The verification mail's code, from the outbox, applied as its link would.
    httplib::Client http("127.0.0.1", backend.port);
    auto codes = http.Get("/emulator/v1/projects/relmap-local/oobCodes");
    ASSERT_TRUE(codes);
    const auto listing = nlohmann::json::parse(codes->body);
    ASSERT_EQ(listing["oobCodes"].size(), 1u);
    EXPECT_EQ(listing["oobCodes"][0]["email"], "ann@example.com");
    const std::string code = listing["oobCodes"][0]["oobCode"];
    auto applied = http.Post("/identitytoolkit.googleapis.com/v1/accounts:update?key=local-key",
                             nlohmann::json{{"oobCode", code}}.dump(), "application/json");
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->status, 200);
    EXPECT_TRUE(nlohmann::json::parse(applied->body).value("emailVerified", false));

    // Ann publishes a diagram with private details hidden and names as initials, and backs it up,
    // from the editor's header menu.
    QFile fixture(QStringLiteral(RELMAP_TEST_DATA "/../../cloud/data/diagram.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QJsonObject text = QJsonDocument::fromJson(fixture.readAll()).object();
    QJsonArray persons = text["Persons"].toArray();
    QJsonObject alice = persons[0].toObject();
    alice["Memo"] = "lives at 12 Baker Street";
    alice["Nickname"] = "Al";
    persons[0] = alice;
    text["Persons"] = persons;
    QFile privateFixture(dir.filePath("private.json"));
    ASSERT_TRUE(privateFixture.open(QIODevice::WriteOnly));
    privateFixture.write(QJsonDocument(text).toJson());
    privateFixture.close();
    const ProgramRun imported = run(RELMAP_CLI, {"--data-dir", ann, "import", privateFixture.fileName()}, dir.path());
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    const QString original = imported.out.trimmed();
    for (const char *step : {"publish.txt", "backup.txt"}) {
        app = run(RELMAP_APP, common + QStringList{"--data-dir", ann, "--script", script(step)}, dir.path());
        ASSERT_EQ(app.code, 0) << step << ": " << app.err.toStdString();
    }

    // Taken by the database, the diagram names its writer.
    auto annIn = http.Post("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=local-key",
                           R"({"email":"ann@example.com","password":"secret12","returnSecureToken":true})",
                           "application/json");
    ASSERT_TRUE(annIn);
    const QString annId = QString::fromStdString(nlohmann::json::parse(annIn->body).value("localId", ""));
    EXPECT_EQ(shownRecord(ann, original, dir.path()).value("UserId").toString(), annId);

    auto bobUp = http.Post("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=local-key",
                           R"({"email":"bob@example.com","password":"secret12","returnSecureToken":true})",
                           "application/json");
    ASSERT_TRUE(bobUp);
    ASSERT_EQ(bobUp->status, 200);
    app = run(RELMAP_APP, common + QStringList{"--data-dir", bob, "--script", script("download.txt")}, dir.path());
    ASSERT_EQ(app.code, 0) << app.err.toStdString();
    const auto bobs = listed(bob, dir.path());
    ASSERT_EQ(bobs.size(), 1) << app.err.toStdString();
    EXPECT_NE(bobs.first(), original) << "a download is a new diagram";
    // What Bob got is the published copy; Ann's diagram and her backup stay whole.
    const auto firstPerson = [](const QJsonObject &record) {
        return record["DiagramJson"].toObject()["Persons"].toArray()[0].toObject();
    };
    const QJsonObject got = firstPerson(shownRecord(bob, bobs.first(), dir.path()));
    EXPECT_EQ(got["Name"].toString(), "A.");
    EXPECT_EQ(got["Memo"].toString(), "");
    EXPECT_EQ(got["Nickname"].toString(), "");
    const QJsonObject kept = firstPerson(shownRecord(ann, original, dir.path()));
    EXPECT_EQ(kept["Name"].toString(), "Alice");
    EXPECT_EQ(kept["Memo"].toString(), "lives at 12 Baker Street");

    app = run(RELMAP_APP, common + QStringList{"--data-dir", ann, "--script", script("restore.txt")}, dir.path());
    ASSERT_EQ(app.code, 0) << app.err.toStdString();
    const auto anns = listed(ann, dir.path());
    ASSERT_EQ(anns.size(), 1);
    EXPECT_EQ(anns.first(), original) << "restored under its old id";
    EXPECT_EQ(firstPerson(shownRecord(ann, original, dir.path()))["Nickname"].toString(), "Al") << "a backup is whole";
}

// A backup that a login page answers: its failure told, and nothing written into the local diagram.
TEST(CloudAppScriptTest, AnUnconfirmedBackupLeavesTheDiagramAsItWas)
{
    QTemporaryDir dir;
    httplib::Server portal;
    portal.set_keep_alive_max_count(1);
    // The session's token is renewed as the service would; everything else meets the login page.
    portal.Post("/securetoken.googleapis.com/v1/token", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(R"({"id_token":"T","refresh_token":"R","expires_in":"3600","user_id":"u1"})", "application/json");
    });
    portal.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        res.status = 200;
        res.set_content("<html><body>Welcome to the hotel network. Please sign in.</body></html>", "text/html");
    });
    const int port = portal.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { portal.listen_after_bind(); });
    while (!portal.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const QString carl = dir.filePath("carl");
    const ProgramRun imported =
        run(RELMAP_CLI, {"--data-dir", carl, "import", QStringLiteral(RELMAP_TEST_DATA "/../../cloud/data/diagram.json")}, dir.path());
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    const QString id = imported.out.trimmed();
    const QJsonObject before = shownRecord(carl, id, dir.path());
    // A sign-in kept from an earlier run.
    QFile kept(carl + "/account.json");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write(R"({"userId":"u1","email":"carl@example.com","displayName":"Carl","refreshToken":"R0"})");
    kept.close();
    QFile::setPermissions(kept.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QStringList common{"--headless", "--lang", "en", "--backend", QStringLiteral("http://127.0.0.1:%1").arg(port),
                             "--data-dir", carl, "--script"};
    // The first start of the app, which opens the editor's help, is behind us.
    QFile first(dir.filePath("first.txt"));
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write("wait 40\nquit\n");
    first.close();
    ASSERT_EQ(run(RELMAP_APP, common + QStringList{first.fileName()}, dir.path()).code, 0);
    const QString script = dir.filePath("backup-unconfirmed.txt");
    QFile::copy(QStringLiteral(RELMAP_TEST_DATA "/backup-unconfirmed.txt"), script);
    const ProgramRun app = run(RELMAP_APP, common + QStringList{script}, dir.path());
    EXPECT_EQ(app.code, 0) << app.err.toStdString();
    const QJsonObject after = shownRecord(carl, id, dir.path());
    EXPECT_EQ(after.value("UserId"), before.value("UserId"));
    EXPECT_EQ(after.value("UserName"), before.value("UserName"));
    portal.stop();
    thread.join();
}

} // namespace
