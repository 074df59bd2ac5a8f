#include "CloudTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/common/ProgramRun.h"

#include <httplib.h>

using namespace relmap;
using namespace relmap::test;

namespace {

using relmap::test::ProgramRun;
using relmap::test::run;

// The real back end program on a free port, stopped with the test.
class BackendProgram
{
public:
    explicit BackendProgram(const QString &dataDir)
    {
        m_process.start(QStringLiteral(RELMAP_BACKEND_PROGRAM),
                        {"--listen", "127.0.0.1:0", "--data-dir", dataDir, "--hash-cost", "test",
                         "--development"}); // the test reads the mail's code from the outbox listing
        EXPECT_TRUE(m_process.waitForReadyRead(20000));
        port = m_process.readLine().trimmed().toInt();
    }
    ~BackendProgram()
    {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }
    QString root() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
    int port = 0;

private:
    QProcess m_process;
};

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

    // Ann publishes a diagram and backs it up, from the editor's header menu.
    const ProgramRun imported =
        run(RELMAP_CLI, {"--data-dir", ann, "import", QStringLiteral(RELMAP_TEST_DATA "/../../cloud/data/diagram.json")}, dir.path());
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    const QString original = imported.out.trimmed();
    for (const char *step : {"publish.txt", "backup.txt"}) {
        app = run(RELMAP_APP, common + QStringList{"--data-dir", ann, "--script", script(step)}, dir.path());
        ASSERT_EQ(app.code, 0) << step << ": " << app.err.toStdString();
    }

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

    app = run(RELMAP_APP, common + QStringList{"--data-dir", ann, "--script", script("restore.txt")}, dir.path());
    ASSERT_EQ(app.code, 0) << app.err.toStdString();
    const auto anns = listed(ann, dir.path());
    ASSERT_EQ(anns.size(), 1);
    EXPECT_EQ(anns.first(), original) << "restored under its old id";
}

} // namespace
