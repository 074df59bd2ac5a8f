/*
 * Drives the built app and its command-line tool as child processes and judges them from outside,
 * by exit code, standard error, JSON dumps, screenshots and what ends up in the store. A test puts
 * a script into a temporary folder and runs the app on it to its end; dumps and pictures with
 * relative names land beside the script, where the test looks objects up by path. Stored data is
 * prepared and read back with relmap-cli on the same data directory, while the app is not running.
 * The fixtures build on each other: one gives a folder, one adds an imported diagram, one adds a
 * virtual X server for tests that need a real window.
 */
#include <QDir>
#include <QFile>
#include <QSet>
#include <QRegularExpression>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <vector>

namespace {

struct AppRun
{
    // Stays -1 for a program that crashed, which none of the expected codes (0, 1, 2) can match.
    int exitCode = -1;
    QString err;
};

// Blocks until the program ends; out, when given, gets its raw standard output. The wait is an
// EXPECT because gtest's ASSERT macros return void and so do not compile in a function with a
// result; a timeout is therefore recorded as a failure and the caller still gets a value.
AppRun runProgram(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess app;
    app.start(program, args);
    // QProcess goes on reading both output channels while it waits, so a program that prints a lot
    // does not stall on a full pipe.
    EXPECT_TRUE(app.waitForFinished(60000));
    if (out)
        *out = app.readAllStandardOutput();
    // exitCode() means something after a normal exit alone, so a crash is turned into -1 here.
    return {app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1,
            QString::fromUtf8(app.readAllStandardError())};
}

AppRun runApp(const QStringList &args)
{
    return runProgram(QStringLiteral(RELMAP_APP), args);
}

// Gives the first object with that path in dump order; paths are not unique, as two persons' parts
// share theirs. The result is empty for an unknown path and also for a dump that is missing or
// does not parse, so a check that something is absent belongs beside one that finds something in
// the same dump.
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

// Every test has a temporary folder of its own, deleted with the fixture, which holds its script,
// the script's output and, under "data", the store. Runs within one test that use run() share that
// store, so a second one starts from what the first left.
class AppTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    // The script is copied and not run in place, because its dumps and screenshots are written
    // beside it and would otherwise land in the test data folder.
    QString copyScript(const QString &name)
    {
        const QString target = dir.filePath(name);
        QFile::copy(QStringLiteral(RELMAP_TEST_DATA "/") + name, target);
        return target;
    }
    // The name is the same at each call, so a new script replaces the last one: run the first, or
    // copy it elsewhere, before writing the next. The file is closed, and so flushed, when the
    // function returns, before an app can read it.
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
    // The language is forced, since the titles below are compared as Japanese text whatever the
    // machine's locale is.
    const AppRun r = run(copyScript("navigate.txt"), {"--lang", "ja"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    EXPECT_EQ(findObject(dir.filePath("list.json"), "Canvas/Header/Title")["text"].toString(), QStringLiteral("図の一覧"));
    EXPECT_EQ(findObject(dir.filePath("list.json"), "GameController")["tag"].toString(), QStringLiteral("GameController"));
    const QJsonObject back = findObject(dir.filePath("diagram.json"), "Canvas/Header/BackButton");
    EXPECT_TRUE(back["active"].toBool());
    EXPECT_TRUE(findObject(dir.filePath("diagram.json"), "Canvas/Header/NewButton").isEmpty());
    EXPECT_EQ(findObject(dir.filePath("gallery.json"), "Canvas/Header/Title")["text"].toString(), QStringLiteral("ギャラリー"));

    const QImage shot(dir.filePath("gallery.png"));
    // No --screen was given, so this is also the check of the headless default size.
    EXPECT_EQ(shot.size(), QSize(1080, 1920));
}

TEST_F(AppTest, MessageBoxClosesAndRunsTheTappedAction)
{
    const AppRun r = run(copyScript("message.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    EXPECT_TRUE(findObject(dir.filePath("open.json"), "MsgCanvas/MsgBox")["value"].toBool());
    EXPECT_TRUE(findObject(dir.filePath("open.json"), "MsgCanvas/MsgBox/Box")["active"].toBool());
    // The answer must not exist yet: the action has to wait for the tap, not run when the box
    // opens.
    EXPECT_TRUE(findObject(dir.filePath("open.json"), "MessageDemoAnswer").isEmpty());

    // A missing value reads as false, so a box that is gone from the dump counts as closed just as
    // a hidden one does.
    EXPECT_FALSE(findObject(dir.filePath("closed.json"), "MsgCanvas/MsgBox")["value"].toBool());
    EXPECT_FALSE(findObject(dir.filePath("closed.json"), "MsgCanvas/MsgBox/Box")["active"].toBool());
    EXPECT_EQ(findObject(dir.filePath("closed.json"), "MessageDemoAnswer")["text"].toString(), QStringLiteral("yes"));
}

// The persons of a stored diagram by name, read back through relmap-cli.
std::map<QString, QJsonObject> storedPersons(const QString &data, const QString &id, const QString &file)
{
    // Stays empty when the export cannot be read. Looking a name up in an empty map then gives an
    // empty object, whose coordinates read as 0.
    std::map<QString, QJsonObject> out;
    EXPECT_EQ(runProgram(QStringLiteral(RELMAP_CLI), {"--data-dir", data, "export", id, file}).exitCode, 0);
    QFile exported(file);
    if (!exported.open(QIODevice::ReadOnly))
        return out;
    const QJsonObject record = QJsonDocument::fromJson(exported.readAll()).object();
    // The diagram is JSON held as a string inside the record's JSON, so it takes a second parse.
    // Of persons with equal names the last would win; the imported test diagram has one Alice and
    // one Bob.
    const QJsonObject text = QJsonDocument::fromJson(record["DiagramJson"].toString().toUtf8()).object();
    for (const QJsonValue &p : text["Persons"].toArray())
        out[p.toObject()["Name"].toString()] = p.toObject();
    return out;
}

// Starts each test with a store that holds one diagram, two-persons.json, imported by relmap-cli
// before the app has touched the data directory. The asserts in SetUp keep the test body from
// running when that fails.
class StoredDiagramTest : public AppTest
{
protected:
    QString data, id;
    void SetUp() override
    {
        data = dir.filePath("data");
        const QString cli = QStringLiteral(RELMAP_CLI);
        ASSERT_EQ(runProgram(cli, {"--data-dir", data, "import", QStringLiteral(RELMAP_TEST_DATA "/two-persons.json")}).exitCode, 0);
        QByteArray listed;
        ASSERT_EQ(runProgram(cli, {"--data-dir", data, "list"}, &listed).exitCode, 0);
        // The identifier is the first field of the first line, cut at a tab or a space, whichever
        // comes first. split() gives one element even for empty output, so first() has something
        // to take.
        id = QString::fromUtf8(listed).split('\n').first().section('\t', 0, 0).section(' ', 0, 0).trimmed();
        // Stops here when nothing was listed or the list's format changed, before a wrong
        // identifier makes a later export fail for no visible reason.
        ASSERT_EQ(id.size(), 32) << listed.toStdString();
    }
    // Exports afresh at each call through a separate process, so it shows what reached the store's
    // file and not what the app held in memory.
    std::map<QString, QJsonObject> Persons() { return storedPersons(data, id, dir.filePath("exported.json")); }
};

// The whole road of an edit: a diagram stored by relmap-cli, opened, a person dragged, past the
// periodic save, back to the list, and the stored text holds the new position.
TEST_F(StoredDiagramTest, DraggedPersonIsStoredWhenLeaving)
{
    const AppRun r = run(copyScript("drag-and-save.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    auto persons = Persons();
    // 300 pixels right and 200 down on a 1080 x 1920 screen at zoom 1 is 300, -200 world units.
    EXPECT_NEAR(persons["Alice"]["x"].toDouble(), -300 + 300, 1.0);
    // A person missing from the export would read as x = 0, which is just what the line above
    // expects; y has to be 500 - 200 = 300, so this line tells the two apart.
    EXPECT_NEAR(persons["Alice"]["y"].toDouble(), 500 - 200, 1.0);
    // Bob was not dragged, hence the far tighter tolerance than the one unit allowed for Alice:
    // his stored position must not move at all.
    EXPECT_NEAR(persons["Bob"]["x"].toDouble(), 250, 1e-6);
    EXPECT_NEAR(persons["Bob"]["y"].toDouble(), 520, 1e-6);
}

// Undo and redo from the keyboard and the header's buttons; what is stored on leaving is what undo
// brought back.
TEST_F(StoredDiagramTest, DragUndoneAndRedoneByKeysAndButtons)
{
    const AppRun r = run(copyScript("drag-undo.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Both persons' parts have the same paths: Alice's frame is the one holding her label.
    auto frameX = [this](const char *dump) {
        QFile file(dir.filePath(dump));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << dump;
        // Holds the left edge of the latest frame passed. It is Alice's when her label turns up,
        // which relies on the dump listing a frame before the label inside it.
        double x = -1;
        for (const QJsonValue &v : QJsonDocument::fromJson(file.readAll()).array()) {
            const QJsonObject o = v.toObject();
            if (o["path"].toString() == "ObjectsArea/Person/PersonMinCanvas/ObjectFrame")
                x = o["rect"].toArray()[0].toDouble();
            if (o["path"].toString() == "ObjectsArea/Person/PersonMinCanvas/ObjectFrame/Label" && o["text"].toString() == "Alice")
                return x;
        }
        // A lambda that returns a value cannot use ASSERT, so the failure is added by hand and the
        // comparison below goes on with the last frame's edge.
        ADD_FAILURE() << "no Alice in " << dump;
        return x;
    };
    // The undone state serves as the starting point, in screen pixels. The dragged and the redone
    // frame must both lie 300 to the right of it, while the final one must match it almost
    // exactly: undo has to restore the old position, not move the person back by about as much.
    const double start = frameX("undone.json");
    EXPECT_NEAR(frameX("dragged.json") - start, 300, 1.0);
    EXPECT_NEAR(frameX("redone.json") - start, 300, 1.0);
    EXPECT_NEAR(frameX("final.json"), start, 1e-6);
    EXPECT_FALSE(findObject(dir.filePath("final.json"), "Canvas/Header/UndoButton").isEmpty());

    auto persons = Persons();
    // The undone dump was only compared with other dumps; these are the coordinates of the
    // imported file, so they show that undo went back to the true start.
    EXPECT_NEAR(persons["Alice"]["x"].toDouble(), -300, 1e-6);
    EXPECT_NEAR(persons["Alice"]["y"].toDouble(), 500, 1e-6);
}

// Selecting a person, letting go of it by a tap on empty canvas, selecting the other and the first
// again: each screenshot shows the selection's outline on the selected person alone. The window
// paints between the screenshots, and nodes keep their drawings for each of the two.
TEST_F(StoredDiagramTest, ScreenshotsShowTheSelectionOutlineOnlyWhileSelected)
{
    // The taps at bare coordinates assume the default 1080 x 1920 screen: 240 460 is on Alice, 790
    // 440 on Bob and 540 1350 on empty canvas. The dump is taken before the first of them, with
    // nobody selected, to find the frames.
    const AppRun r = run(writeScript(QStringLiteral("wait 40\n"
                                                    "tap @MainCanvas/DiagramList/Content/ListViewItem\n"
                                                    "wait 20\n"
                                                    "tap @DialogHelp/HelpCanvas/CloseButton\n"
                                                    "wait 5\n"
                                                    "screenshot before.png\n"
                                                    "dump before.json\n"
                                                    "tap 240 460\n"
                                                    "wait 5\n"
                                                    "screenshot alice.png\n"
                                                    "tap 540 1350\n"
                                                    "wait 30\n"
                                                    "screenshot cleared.png\n"
                                                    "tap 790 440\n"
                                                    "wait 5\n"
                                                    "screenshot bob.png\n"
                                                    "tap 240 460\n"
                                                    "wait 5\n"
                                                    "screenshot alice-again.png\n"
                                                    "quit\n")));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Each person's frame on screen, where the outline is drawn inside; both have the same paths.
    std::map<QString, QRect> frames;
    QFile file(dir.filePath("before.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Carries a frame's rectangle over to the label that follows it in the dump, which says whose
    // frame it was.
    QRect last;
    for (const QJsonValue &v : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject o = v.toObject();
        const QJsonArray rect = o["rect"].toArray();
        if (o["path"].toString() == "ObjectsArea/Person/PersonMinCanvas/ObjectFrame")
            last = QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
        if (o["path"].toString() == "ObjectsArea/Person/PersonMinCanvas/ObjectFrame/Label")
            frames[o["text"].toString()] = last;
    }
    // If the layout moves, the fixed taps would miss and the pixel counts would fail in a
    // confusing way; this stops the test first.
    ASSERT_TRUE(frames["Alice"].contains(240, 460) && frames["Bob"].contains(790, 440));
    // Pixels of the selection's blue (76, 129, 229) in a person's frame.
    auto outlined = [&](const char *shot, const char *person) {
        const QImage image(dir.filePath(shot));
        EXPECT_FALSE(image.isNull()) << shot;
        const QRect in = frames[QString::fromLatin1(person)];
        // Counts the pixels whose three channels each lie within 7 of the blue: red 69 to 83,
        // green 122 to 136, blue 222 to 236. QRect's bottom() and right() are the last row and
        // column inside it, so the loops run up to and including them.
        int n = 0;
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - 76) < 8 && std::abs(c.green() - 129) < 8 &&
                     std::abs(c.blue() - 229) < 8;
            }
        return n;
    };
    struct Shot
    {
        const char *file, *selected;
    };
    // Both persons are checked in each picture, so an outline left on the one let go fails as
    // surely as one missing on the one selected. A full outline covers about 2 * 8 * 260 + 2 * 8 *
    // 74 = 5344 pixels, far above the 2000 asked for, while an unselected frame may not have a
    // single one.
    for (const Shot shot : {Shot{"before.png", ""}, Shot{"alice.png", "Alice"}, Shot{"cleared.png", ""},
                            Shot{"bob.png", "Bob"}, Shot{"alice-again.png", "Alice"}})
        for (const char *person : {"Alice", "Bob"}) {
            // An 8 pixel outline round a frame of 260 x 90 pixels.
            if (std::strcmp(shot.selected, person) == 0)
                EXPECT_GT(outlined(shot.file, person), 2000) << shot.file << " " << person;
            else
                EXPECT_EQ(outlined(shot.file, person), 0) << shot.file << " " << person;
        }
}

// SIGTERM while the app is busy with a long script: the script stops after the frame under way and
// the app quits through the editor's save, well within the grace time (a main thread that never
// answers is the quit_probe's case, in the platform tests).
TEST_F(AppTest, SignalDuringAScriptQuitsThroughTheSave)
{
    const QString data = dir.filePath("data");
    const QString cli = QStringLiteral(RELMAP_CLI);
    ASSERT_EQ(runProgram(cli, {"--data-dir", data, "import", QStringLiteral(RELMAP_TEST_DATA "/two-persons.json")}).exitCode, 0);
    QByteArray listed;
    ASSERT_EQ(runProgram(cli, {"--data-dir", data, "list"}, &listed).exitCode, 0);
    const QString id = QString::fromUtf8(listed).section('\t', 0, 0).trimmed();
    // An absolute path, written by the script right after the drag. Its appearance tells the test
    // that the edit has been made and the signal may be sent.
    const QString ready = dir.filePath("ready.json");
    const QString script = writeScript(QStringLiteral("wait 40\n"
                                                      "tap @MainCanvas/DiagramList/Content/ListViewItem\n"
                                                      "wait 20\n"
                                                      "tap @DialogHelp/HelpCanvas/CloseButton\n"
                                                      "wait 2\n"
                                                      "drag @ObjectsArea/Person/PersonMinCanvas/ObjectFrame 300 200\n"
                                                      "dump %1\n"
                                                      "sleep 100000\n")
                                           .arg(ready));
    // Started here and not through run(), which returns only once the app has ended: the signal
    // has to arrive while the script is in its long sleep.
    QProcess app;
    app.start(QStringLiteral(RELMAP_APP), {"--headless", "--data-dir", data, "--script", script});
    ASSERT_TRUE(app.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    // Ends as soon as the dump exists, after 30 seconds, or when the app has died early; the
    // assert after it tells which, with the app's own messages.
    while (!QFile::exists(ready) && clock.elapsed() < 30000 && app.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(ready)) << app.readAllStandardError().toStdString();
    // The time is taken from the signal on, without the start and the script's earlier steps.
    clock.restart();
    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_LT(clock.elapsed(), 5000) << "ended by the grace time, not by the quit";
    // A process killed by SIGTERM's default action would be reported as a crash, so a normal exit
    // with code 0 shows that the app caught the signal and quit by itself.
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    const QString exported = dir.filePath("exported.json");
    ASSERT_EQ(runProgram(cli, {"--data-dir", data, "export", id, exported}).exitCode, 0);
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject text = QJsonDocument::fromJson(record["DiagramJson"].toString().toUtf8()).object();
    QJsonObject alice;
    for (const QJsonValue &p : text["Persons"].toArray())
        if (p.toObject()["Name"].toString() == "Alice")
            alice = p.toObject();
    EXPECT_NEAR(alice["x"].toDouble(), -300 + 300, 1.0) << "the drag is stored";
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
        {"wait 1\nresize 320 480\n", "line 2: resize: expected W H from 360 480 to 3840 2160"},
        {"resize 1920\n", "line 1: resize: expected W H"},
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
    // A wrong command line gives 2, which sets it apart from the 1 of an app that cannot start.
    // Here the width is zero; in the next case the width is at its upper bound and only the
    // height, 2400 against 2160, is too large.
    EXPECT_EQ(runApp({"--headless", "--screen", "0x5"}).exitCode, 2);
    const AppRun outside = runApp({"--headless", "--screen", "3840x2400"});
    EXPECT_EQ(outside.exitCode, 2);
    EXPECT_TRUE(outside.err.contains("from 360x480 to 3840x2160")) << outside.err.toStdString();
    EXPECT_EQ(runApp({"--headless", "--no-such-option"}).exitCode, 2);
}

// A resized window is the new screen: the next screenshot has its size and the screen fills it; going
// back to the first size brings back the very same picture, on the list and in the editor (whose
// view keeps its centre and zoom).
TEST_F(AppTest, ResizeLaysTheScreenOutAgain)
{
    const AppRun r = run(writeScript("wait 60\nscreenshot tall.png\nresize 1920 1080\nscreenshot wide.png\n"
                                     "dump wide.json\nresize 1080 1920\nscreenshot back.png\n"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QImage(dir.filePath("wide.png")).size(), QSize(1920, 1080));
    const QJsonArray header = findObject(dir.filePath("wide.json"), "Canvas/Header")["rect"].toArray();
    // The rectangle is x, y, width, height, so index 2 below is the width.
    ASSERT_EQ(header.size(), 4);
    EXPECT_EQ(header[2].toDouble(), 1920) << "the header spans the wide screen";

    // The editor run gets a store of its own, untouched by the first run, but its script still
    // goes into dir, and so do its pictures. It opens the diagram given as the last argument and
    // shrinks the screen before going back to the first size.
    QTemporaryDir editor;
    const AppRun e = runApp({"--headless", "--data-dir", editor.filePath("data"), "--script",
                             writeScript("wait-for @Canvas/Header/BackButton 20\nwait 30\n"
                                         "tap @DialogHelp/HelpCanvas/CloseButton\nwait 10\nscreenshot editor.png\n"
                                         "resize 720 1440\nwait 5\nresize 1080 1920\nwait 5\n"
                                         "screenshot editor-back.png\n"),
                             QStringLiteral(RELMAP_TEST_DATA "/two-persons.json")});
    ASSERT_EQ(e.exitCode, 0) << e.err.toStdString();
    for (const auto &[before, after] : {std::pair{"tall.png", "back.png"}, std::pair{"editor.png", "editor-back.png"}}) {
        QFile first(dir.filePath(before));
        QFile again(dir.filePath(after));
        ASSERT_TRUE(first.open(QIODevice::ReadOnly) && again.open(QIODevice::ReadOnly)) << before;
        // The files are compared byte for byte. EXPECT_TRUE on the comparison keeps two whole PNG
        // files out of the failure message, where EXPECT_EQ would print them.
        EXPECT_TRUE(first.readAll() == again.readAll()) << before << " and " << after;
    }
}

// `relmap FILE`: a family tree or a diagram file is imported and opened in the editor; a file that is
// neither, or cannot be read, is named in a message over the list.
TEST_F(AppTest, StartedWithAFileImportsAndOpensIt)
{
    QFile tree(dir.filePath("tree.ged"));
    ASSERT_TRUE(tree.open(QIODevice::WriteOnly));
    tree.write("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Carol /Lee/\n0 @I2@ INDI\n1 NAME Dan /Lee/\n0 TRLR\n");
    // Closed by hand, as QFile buffers what is written and the app would otherwise find an empty
    // or partial file.
    tree.close();
    QFile foreign(dir.filePath("notes.txt"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("shopping: bread, milk\n");
    foreign.close();
    // The two scripts wait for different things: the editor's back button for a file that opens,
    // the message box's button for one that is refused. A file treated the wrong way fails at the
    // wait already.
    const char *opened = "wait-for @Canvas/Header/BackButton 20\nwait 30\ndump out.json\n";
    const char *refused = "wait-for @MsgCanvas/MsgBox/Box/Buttons/Button 20\nwait 2\ndump out.json\n";
    struct Case
    {
        QString file;
        const char *script;
        const char *path; // an object the screen shows, with its text
        const char *text;
    };
    // The family tree's "Carol /Lee/" must be shown without the slashes that mark the surname.
    // gone.ged is never created and stands for a file that cannot be read, while notes.txt can be
    // read but is neither format.
    const Case cases[] = {
        {dir.filePath("tree.ged"), opened, "ObjectsArea/Person/PersonCanvas/Name", "Carol Lee"},
        {QStringLiteral(RELMAP_TEST_DATA "/two-persons.json"), opened,
         "ObjectsArea/Person/PersonMinCanvas/ObjectFrame/Label", "Alice"},
        {dir.filePath("notes.txt"), refused, "MsgCanvas/MsgBox/Box/Content/Message", "notes.txt"},
        {dir.filePath("gone.ged"), refused, "MsgCanvas/MsgBox/Box/Content/Message", "gone.ged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // A new store for each case, so that a diagram imported by an earlier one cannot be what
        // the editor shows.
        QTemporaryDir data;
        const AppRun r = runApp({"--headless", "--data-dir", data.path(), "--script", writeScript(c.script), c.file});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(findObject(dir.filePath("out.json"), c.path)["text"].toString().contains(c.text));
    }
}

// A virtual X server (Xvfb, which script/bootstrap installs) for tests of a real window.
class RealWindowTest : public AppTest
{
protected:
    // One server per test, started in SetUp and ended in TearDown, so no window or pixel is left
    // over from another test.
    QProcess server;
    QString display;

    void SetUp() override
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        // Skipping in SetUp keeps the test body from running; without the program these tests are
        // reported as skipped, not failed.
        if (xvfb.isEmpty())
            GTEST_SKIP() << "Xvfb is not installed (script/bootstrap installs it)";
        // With -displayfd the server picks a free display number itself and writes it to the given
        // descriptor, here standard output, once it takes connections. Tests can thus run side by
        // side, and the wait for that line is also the wait for the server to be ready.
        server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server.waitForReadyRead(20000));
        // The line holds the bare number: "7" and a line break become ":7".
        display = QStringLiteral(":") + QString::fromLatin1(server.readLine()).trimmed();
    }
    // gtest calls this after a skipped SetUp as well; for a server that was never started both
    // calls do nothing.
    void TearDown() override
    {
        server.terminate();
        server.waitForFinished(10000);
    }
    // Like runApp(), but with a real window: DISPLAY points at the test's own server, and the xcb
    // platform is forced so that a Wayland session or a platform set in the developer's
    // environment is not used instead.
    AppRun runWindow(const QStringList &args)
    {
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(RELMAP_APP), args);
        EXPECT_TRUE(app.waitForFinished(60000));
        return {app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1,
                QString::fromUtf8(app.readAllStandardError())};
    }
};

// The window opens where the last one closed, or, left on a monitor that is gone, centred on the one
// there is; and keeps where it was for the next run.
TEST_F(RealWindowTest, WindowOpensWhereItWasLeft)
{
    struct Case
    {
        const char *stored;
        const char *kept;
    };
    // The placement is x, y, width, height. An x of 5000 lies beyond the 1920 wide screen, so the
    // window is centred at its old size: (1920 - 900) / 2 = 510 and (1080 - 700) / 2 = 190.
    const Case cases[] = {
        {"100,80,900,700", "100,80,900,700"},
        {"5000,100,900,700", "510,190,900,700"},
        {"garbage", nullptr}, // a first run's placement: whatever it is, one that fits is kept
    };
    const QString cli = QStringLiteral(RELMAP_CLI);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        QTemporaryDir data;
        // Written before the app starts and read back after it has quit, so both the restoring and
        // the saving of the placement are covered by one run.
        ASSERT_EQ(runProgram(cli, {"--data-dir", data.path(), "prefs", "set", "WindowPlacement", c.stored}).exitCode, 0);
        const AppRun r = runWindow({"--data-dir", data.path(), "--script", writeScript("wait 10\nquit\n")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QByteArray out;
        ASSERT_EQ(runProgram(cli, {"--data-dir", data.path(), "prefs", "get", "WindowPlacement"}, &out).exitCode, 0);
        const QStringList kept = QString::fromUtf8(out).trimmed().split(',');
        ASSERT_EQ(kept.size(), 4) << out.toStdString();
        if (c.kept) {
            EXPECT_EQ(kept.join(','), QString::fromLatin1(c.kept));
        } else {
            // Where a first run puts its window is left open; the four numbers must just describe
            // a rectangle wholly on the screen.
            EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(QRect(kept[0].toInt(), kept[1].toInt(), kept[2].toInt(), kept[3].toInt())))
                << out.toStdString();
        }
    }
}

// The window resized by a script, and back, shows the layouts a headless run shows, picture for picture.
TEST_F(RealWindowTest, ResizedWindowShowsTheHeadlessLayouts)
{
    const QString script = writeScript("wait 60\nscreenshot a.png\nresize 720 1280\nwait 5\nscreenshot b.png\n"
                                       "resize 1080 1440\nwait 5\nscreenshot c.png\nresize 1080 1920\nwait 5\n"
                                       "screenshot d.png\nquit\n");
    QTemporaryDir window;
    QTemporaryDir headless;
    // Each run gets its own copy of the script in its own folder, because both write pictures of
    // the same names beside it.
    const QString windowScript = window.filePath("s.txt");
    const QString headlessScript = headless.filePath("s.txt");
    ASSERT_TRUE(QFile::copy(script, windowScript) && QFile::copy(script, headlessScript));
    AppRun r = runWindow({"--data-dir", window.filePath("data"), "--script", windowScript});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = runApp({"--headless", "--data-dir", headless.filePath("data"), "--script", headlessScript});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char *name : {"a.png", "b.png", "c.png", "d.png"}) {
        SCOPED_TRACE(name);
        const QImage shown(window.filePath(name));
        const QImage expected(headless.filePath(name));
        // Two null images compare as equal, so without this a pair of missing pictures would pass.
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(shown.size(), expected.size());
        EXPECT_TRUE(shown == expected);
    }
}

// Every text drawn in Japanese mode is Japanese, apart from names, addresses, what the user typed
// and a few words that are the same in both languages. The screens are driven through their states
// by two scripts (a newcomer's first run, and a returning user's later day) that dump each state.
TEST_F(AppTest, JapaneseScreensShowNoEnglishWords)
{
    const QString first = copyScript("japanese-first-run.txt");
    AppRun r = run(first, {"--lang", "ja"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // The second script runs in a folder of its own, which keeps its dumps from replacing the
    // first script's and gives it a fresh store, filled with a returning user's values before the
    // app opens it.
    QTemporaryDir later;
    const QString data = later.filePath("data");
    ASSERT_EQ(runProgram(QStringLiteral(RELMAP_CLI), {"--data-dir", data, "prefs", "set", "FirstUseAt", "2020-01-01T00:00:00Z"}).exitCode, 0);
    ASSERT_EQ(runProgram(QStringLiteral(RELMAP_CLI), {"--data-dir", data, "prefs", "set-int", "AppKickCount", "5"}).exitCode, 0);
    const QString script = later.filePath("later.txt");
    ASSERT_TRUE(QFile::copy(QStringLiteral(RELMAP_TEST_DATA "/japanese-later.txt"), script));
    QFile bad(later.filePath("bad.ged"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The header declares UTF-8, but the byte FF occurs nowhere in valid UTF-8, so the import has
    // to refuse the file and show its message in Japanese. It lies beside the script that imports
    // it.
    bad.write("0 HEAD\n1 CHAR UTF-8\n1 NOTE \xFF\n");
    bad.close();
    r = runApp({"--headless", "--lang", "ja", "--data-dir", data, "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // Compared as whole words and with their case: "OK" passes, "Ok" does not. Whatever a script
    // types or a file name it shows must be added here.
    const QSet<QString> allowed = {"OK", "PNG", "PDF", "SVG", "GEDCOM", "relmap",
                                   // typed by the scripts, and the file they import
                                   "Ann", "secret", "bad", "ged"};
    // Web and mail addresses are cut out of a text before it is searched, so their parts are not
    // taken for English words.
    static const QRegularExpression addresses(QStringLiteral("https?://\\S+|\\S+@\\S+"));
    // Two letters at least, so a single one, as the x in "10 x 5", is let through.
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    QStringList dumps;
    for (const QDir &folder : {QDir(dir.path()), QDir(later.path())})
        for (const QString &name : folder.entryList({"*.json"}, QDir::Files, QDir::Name))
            dumps << folder.filePath(name);
    // Without a lower bound, scripts that dumped little or nothing would pass with no word found.
    EXPECT_GE(dumps.size(), 20) << "the scripts dump every state they pass";
    QStringList found;
    for (const QString &dump : dumps) {
        QFile file(dump);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QJsonValue &v : QJsonDocument::fromJson(file.readAll()).array()) {
            const QJsonObject o = v.toObject();
            // Objects that are not active, or have no text, are not on the screen and may hold
            // anything.
            if (!o["active"].toBool() || !o["text"].isString())
                continue;
            const QString text = o["text"].toString().remove(addresses);
            for (auto it = latinWord.globalMatch(text); it.hasNext();)
                if (const QString word = it.next().captured(); !allowed.contains(word))
                    found << QStringLiteral("%1 %2: \"%3\"").arg(QFileInfo(dump).fileName(), o["path"].toString(), word);
        }
    }
    // An entry names the dump, the path and the word, so this drops repeats within one dump. All
    // findings are reported in one failure, so one run shows everything left to translate.
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// As over ssh: no display at all. Options still answer; the app says in one line why it cannot start.
TEST_F(AppTest, AnswersWithoutADisplay)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *out;
        const char *err;
    };
    // The last case is an ordinary start without --headless: it must fail with 1 and name that
    // option as the way out. The three before it must be answered before a display is looked for.
    const std::vector<Case> cases = {
        {{"--help"}, 0, "--headless", ""},
        {{"--version"}, 0, "relmap ", ""},
        {{"--no-such-option"}, 2, "", "no-such-option"},
        {{"--data-dir", dir.filePath("data")}, 1, "", "--headless"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Qt could find a display through either of the first two, and a platform such as
        // offscreen set for the test run would let the app start without one; all three have to
        // go.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(RELMAP_APP), c.args);
        ASSERT_TRUE(app.waitForFinished(60000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(app.readAllStandardOutput());
        const QString err = QString::fromUtf8(app.readAllStandardError());
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.out))) << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << err.toStdString();
        if (c.exitCode == 1) {
            // A line break left after trimming would mean a second line, such as the platform
            // library's own messages beside the app's.
            EXPECT_EQ(err.trimmed().count(u'\n'), 0) << "one line: " << err.toStdString();
        }
    }
}

// Under a real X server the window keeps what it painted until told to repaint it, so a change that
// repaints too little leaves a ghost there that a headless screenshot (a fresh drawing) never shows.
// The window's own pixels after each change must match a whole repaint of the same window.
TEST_F(RealWindowTest, KeepsNoGhostsOfUndoneNodes)
{
    // steps run between the first and second picture; personGone says whether they leave the
    // canvas without the new person.
    struct Case
    {
        const char *name;
        const char *steps;
        bool personGone;
    };
    const std::vector<Case> cases = {
        {"a new person undone", "key Ctrl+Z\n", true},
        {"undone and redone", "key Ctrl+Z\nwait 5\nkey Ctrl+Shift+Z\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        // The order of the last two shots matters: seen.png takes the pixels as the change left
        // them, and only then is the window repainted whole for clean.png. The other way round the
        // repaint would wipe out any ghost before it was recorded. The tap at 360 587 fits the
        // 720x1280 screen given below.
        const QString script = writeScript(QStringLiteral("wait 40\n"
                                                          "tap @Canvas/Header/NewButton\n"
                                                          "wait 10\n"
                                                          "tap @DialogConfigDiagram/ConfigDiagramCanvas/CloseButton\n"
                                                          "wait 5\n"
                                                          "tap @DialogHelp/HelpCanvas/CloseButton\n"
                                                          "wait 2\n"
                                                          "tap 360 587\n"
                                                          "wait 20\n"
                                                          "tap @Canvas/MainMenu/NodeMenu/MenuPersonNew\n"
                                                          "wait 2\n"
                                                          "type Alice\n"
                                                          "tap @DialogEditPerson/PersonEditCanvas/CloseButton\n"
                                                          "wait 5\n"
                                                          "window-shot made.png\n") +
                                           QString::fromLatin1(c.steps) +
                                           QStringLiteral("wait 5\n"
                                                          "window-shot seen.png\n"
                                                          "window-shot clean.png repaint\n"
                                                          "quit\n"));
        const AppRun r = runWindow({"--screen", "720x1280", "--data-dir", data.path(), "--script", script});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // QImage's comparison takes the format into account, so all three are brought to the same
        // one, without alpha, before their pixels are compared.
        auto shot = [this](const char *name) {
            return QImage(dir.filePath(QString::fromLatin1(name))).convertToFormat(QImage::Format_RGB32);
        };
        const QImage made = shot("made.png"), seen = shot("seen.png"), clean = shot("clean.png");
        ASSERT_FALSE(clean.isNull());
        // The shots read the window's pixels: the person showed, and then did not.
        if (c.personGone) {
            // Proves that the shots really show the person: were they blank or all alike, the
            // comparison below would pass without testing anything. After a redo the person is
            // back, so there the two pictures need not differ.
            EXPECT_NE(made, clean);
        }
        EXPECT_EQ(seen, clean) << "the window differs from a whole repaint of it";
    }
}

} // namespace
