#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct AppRun
{
    int exitCode = -1;
    QString err;
};

AppRun runProgram(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess app;
    app.start(program, args);
    EXPECT_TRUE(app.waitForFinished(60000));
    if (out)
        *out = app.readAllStandardOutput();
    return {app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1,
            QString::fromUtf8(app.readAllStandardError())};
}

AppRun runApp(const QStringList &args)
{
    return runProgram(QStringLiteral(RELMAP_APP), args);
}

QJsonObject findObject(const QString &dumpFile, const QString &path)
{
    QFile file(dumpFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QJsonValue &v : QJsonDocument::fromJson(file.readAll()).array())
        if (v.toObject()["path"].toString() == path)
            return v.toObject();
    return {};
}

class AppTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    QString copyScript(const QString &name)
    {
        const QString target = dir.filePath(name);
        QFile::copy(QStringLiteral(RELMAP_TEST_DATA "/") + name, target);
        return target;
    }
    QString writeScript(const QString &text)
    {
        const QString target = dir.filePath(QStringLiteral("script.txt"));
        QFile file(target);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        return target;
    }
    AppRun run(const QString &script, const QStringList &extra = {})
    {
        return runApp(QStringList{"--headless", "--data-dir", dir.filePath("data"), "--script", script} + extra);
    }
};

TEST_F(AppTest, ScriptMovesBetweenTheScreens)
{
    const AppRun r = run(copyScript("navigate.txt"), {"--lang", "ja"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    EXPECT_EQ(findObject(dir.filePath("list.json"), "Canvas/Header/Title")["text"].toString(), QStringLiteral("相関図一覧"));
    EXPECT_EQ(findObject(dir.filePath("list.json"), "GameController")["tag"].toString(), QStringLiteral("GameController"));
    const QJsonObject back = findObject(dir.filePath("diagram.json"), "Canvas/Header/BackButton");
    EXPECT_TRUE(back["active"].toBool());
    EXPECT_TRUE(findObject(dir.filePath("diagram.json"), "Canvas/Header/NewButton").isEmpty());
    EXPECT_EQ(findObject(dir.filePath("gallery.json"), "Canvas/Header/Title")["text"].toString(), QStringLiteral("ギャラリー"));

    const QImage shot(dir.filePath("gallery.png"));
    EXPECT_EQ(shot.size(), QSize(1080, 1920));
}

TEST_F(AppTest, MessageBoxClosesAndRunsTheTappedAction)
{
    const AppRun r = run(copyScript("message.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    EXPECT_TRUE(findObject(dir.filePath("open.json"), "MsgCanvas/MsgBox")["value"].toBool());
    EXPECT_TRUE(findObject(dir.filePath("open.json"), "MsgCanvas/MsgBox/Box")["active"].toBool());
    EXPECT_TRUE(findObject(dir.filePath("open.json"), "MessageDemoAnswer").isEmpty());

    EXPECT_FALSE(findObject(dir.filePath("closed.json"), "MsgCanvas/MsgBox")["value"].toBool());
    EXPECT_FALSE(findObject(dir.filePath("closed.json"), "MsgCanvas/MsgBox/Box")["active"].toBool());
    EXPECT_EQ(findObject(dir.filePath("closed.json"), "MessageDemoAnswer")["text"].toString(), QStringLiteral("yes"));
}

// The whole road of an edit: a diagram stored by relmap-cli, opened, a person dragged, past the
// periodic save, back to the list, and the stored text holds the new position.
TEST_F(AppTest, DraggedPersonIsStoredWhenLeaving)
{
    const QString data = dir.filePath("data");
    const QString cli = QStringLiteral(RELMAP_CLI);
    ASSERT_EQ(runProgram(cli, {"--data-dir", data, "import", QStringLiteral(RELMAP_TEST_DATA "/two-persons.json")}).exitCode, 0);
    QByteArray listed;
    ASSERT_EQ(runProgram(cli, {"--data-dir", data, "list"}, &listed).exitCode, 0);
    const QString id = QString::fromUtf8(listed).split('\n').first().section('\t', 0, 0).section(' ', 0, 0).trimmed();
    ASSERT_EQ(id.size(), 32) << listed.toStdString();

    const AppRun r = run(copyScript("drag-and-save.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    const QString exported = dir.filePath("exported.json");
    ASSERT_EQ(runProgram(cli, {"--data-dir", data, "export", id, exported}).exitCode, 0);
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject text = QJsonDocument::fromJson(record["DiagramJson"].toString().toUtf8()).object();
    QJsonObject alice, bob;
    for (const QJsonValue &p : text["Persons"].toArray())
        (p.toObject()["Name"].toString() == "Alice" ? alice : bob) = p.toObject();
    // 300 pixels right and 200 down on a 1080 x 1920 screen at zoom 1 is 300, -200 world units.
    EXPECT_NEAR(alice["x"].toDouble(), -300 + 300, 1.0);
    EXPECT_NEAR(alice["y"].toDouble(), 500 - 200, 1.0);
    EXPECT_NEAR(bob["x"].toDouble(), 250, 1e-6);
    EXPECT_NEAR(bob["y"].toDouble(), 520, 1e-6);
}

TEST_F(AppTest, ScriptErrorsStopWithTheLineNumber)
{
    struct Case
    {
        const char *script;
        const char *message;
    };
    const Case cases[] = {
        {"wait 1\nfrobnicate\n", "line 2"},
        {"wait x\n", "line 1"},
        {"tap @Canvas/Header/NoSuchButton\n", "line 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        const AppRun r = run(writeScript(QString::fromUtf8(c.script)));
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
}

TEST_F(AppTest, OptionsAreChecked)
{
    EXPECT_EQ(runApp({"--version"}).exitCode, 0);
    EXPECT_EQ(runApp({"--headless", "--screen", "0x5"}).exitCode, 2);
    EXPECT_EQ(runApp({"--headless", "--no-such-option"}).exitCode, 2);
}

} // namespace
