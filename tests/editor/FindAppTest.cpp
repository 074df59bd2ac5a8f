// The find field in the real app, on the sample family tree, in both languages.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <initializer_list>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// The defaults are what a dump gives when it lacks an object: with no FindBar in it the field
// counts as closed, the count is empty and there are no marks.
struct Shown
{
    bool open = false;
    std::string count;
    int marks = 0;
    // The selected person's name and the middle of its name on screen.
    std::string selected;
    double selectedX = 0;
};

// One pass over the dump's objects in their order. A person counts as selected when its MenuEdit
// object is active, and its name comes from the active Name entry met last before that, so a
// person's Name must stand ahead of its MenuEdit in the dump.
Shown Read(const QString &file)
{
    QFile dump(file);
    Shown shown;
    if (!dump.open(QIODevice::ReadOnly)) {
        // ASSERT_TRUE can't be used in a function that returns a value. The failure is recorded
        // here and the defaults go back to the test, which carries on.
        ADD_FAILURE() << file.toStdString();
        return shown;
    }
    // These two live outside the loop because the name and the selection arrive as separate
    // entries.
    std::string name;
    double nameX = 0;
    for (const auto &o : nlohmann::json::parse(dump.readAll().toStdString())) {
        const std::string path = o["path"];
        // The bar and its count are matched before the check for inactive objects below. An
        // inactive bar must still be read, since that is how a closed field shows.
        if (path == "Canvas/FindBar") {
            shown.open = o["active"] == true;
        } else if (path == "Canvas/FindBar/FindCount") {
            shown.count = o.value("text", "");
        } else if (o["active"] != true || !path.starts_with("ObjectsArea/Person/")) {
            continue;
        } else if (path.ends_with("/Name")) {
            name = o.value("text", "");
            // Left edge plus half the width: a name starting at 500 and 80 wide has its middle at
            // 540.
            nameX = double(o["rect"][0]) + double(o["rect"][2]) / 2;
        } else if (path.ends_with("/FindMark")) {
            ++shown.marks;
        } else if (path.ends_with("/MenuEdit")) {
            shown.selected = name;
            shown.selectedX = nameX;
        }
    }
    return shown;
}

// Imports the sample family tree and runs the script from the test data in the app, in a folder of
// its own; its dumps and screenshots are found there.
void RunScript(const QTemporaryDir &dir, const char *script, const char *language)
{
    // Both runs get this same folder, so the app starts on the data that the import has written.
    const QString data = dir.filePath(QStringLiteral("data"));
    // Runs one program to its end before returning, which puts the import ahead of the app. The
    // temporary folder is the working directory, so relative file names resolve inside it.
    auto run = [&](const char *program, const QStringList &arguments) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QString::fromLatin1(program), arguments);
        // False after two minutes, and also when the program could not start. The exit code is
        // checked either way, with the program's error output as the failure text.
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    run(RELMAP_CLI, {"--data-dir", data, "import", QStringLiteral(RELMAP_TREE)});
    const QString copy = dir.filePath(QString::fromLatin1(script));
    // A failed copy returns from RunScript alone. The calling test goes on and then fails where it
    // reads the dumps.
    ASSERT_TRUE(QFile::copy(QStringLiteral(RELMAP_TEST_DATA "/") + QString::fromLatin1(script), copy));
    run(RELMAP_APP, {"--headless", "--lang", language, "--data-dir", data, "--script", copy});
}

// Kept where a reviewer can look at them.
void KeepShots(const QTemporaryDir &dir, const char *language, std::initializer_list<const char *> shots)
{
    QDir().mkpath(QStringLiteral(RELMAP_LOOKS));
    for (const char *shot : shots) {
        // The language leads the file name so that the two runs keep separate pictures, such as
        // en-find.png and ja-find.png.
        const QString kept = QStringLiteral(RELMAP_LOOKS "/%1-%2").arg(language, shot);
        // QFile::copy refuses to overwrite, so the picture of an earlier run has to go first. On
        // the first run there is nothing to remove, hence the result is not checked.
        QFile::remove(kept);
        EXPECT_TRUE(QFile::copy(dir.filePath(shot), kept));
    }
}

// Maps what follows "Canvas/ConnectionPanel" in an object's path to its active flag and its text.
// The panel itself has the empty key and "Canvas/ConnectionPanel/Words" becomes "/Words". Looking
// up a key that is not there gives false and an empty text, so an absent panel reads as a hidden
// one.
std::map<std::string, std::pair<bool, std::string>> Panel(const QString &file)
{
    QFile dump(file);
    std::map<std::string, std::pair<bool, std::string>> shown;
    if (!dump.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << file.toStdString();
        return shown;
    }
    for (const auto &o : nlohmann::json::parse(dump.readAll().toStdString())) {
        const std::string path = o["path"];
        if (path.starts_with("Canvas/ConnectionPanel"))
            shown[path.substr(std::string("Canvas/ConnectionPanel").size())] = {o["active"] == true, o.value("text", "")};
    }
    return shown;
}

} // namespace

TEST(FindApp, FindsStepsAndClosesInBothLanguages)
{
    struct Language
    {
        const char *code;
        std::string first, second, last, none;
    };
    const Language languages[] = {
        {"en", "1 of 6", "2 of 6", "6 of 6", "No match"},
        {"ja", "1/6件", "2/6件", "6/6件", "見つかりません"},
    };
    for (const Language &language : languages) {
        SCOPED_TRACE(language.code);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // A single run of the script writes all the dumps read below, so they are successive
        // states of one session and can be compared with each other.
        RunScript(dir, "find.txt", language.code);

        const Shown typed = Read(dir.filePath("find-typed.json"));
        EXPECT_TRUE(typed.open);
        EXPECT_EQ(typed.count, language.first);
        EXPECT_EQ(typed.marks, 6);
        EXPECT_TRUE(typed.selected.ends_with("Taylor")) << typed.selected;
        EXPECT_NEAR(typed.selectedX, 540, 2);
        // Down and Return step on, Up back.
        const Shown stepped = Read(dir.filePath("find-stepped.json"));
        EXPECT_EQ(stepped.count, language.second);
        EXPECT_TRUE(stepped.selected.ends_with("Taylor")) << stepped.selected;
        // Several matches end in the same surname, so a name alone may not tell two persons apart.
        // Name and position are joined, and a difference in either shows that the selection moved
        // on.
        EXPECT_NE(stepped.selected + std::to_string(stepped.selectedX), typed.selected + std::to_string(typed.selectedX));
        EXPECT_EQ(Read(dir.filePath("find-wrapped.json")).count, language.last);
        const Shown none = Read(dir.filePath("find-none.json"));
        EXPECT_EQ(none.count, language.none);
        EXPECT_EQ(none.marks, 0);
        // Escape closes the field, unmarks and leaves the current match selected.
        const Shown closed = Read(dir.filePath("find-closed.json"));
        EXPECT_FALSE(closed.open);
        EXPECT_EQ(closed.marks, 0);
        EXPECT_TRUE(closed.selected.ends_with("Taylor")) << closed.selected;
        const Shown reopened = Read(dir.filePath("find-reopened.json"));
        EXPECT_TRUE(reopened.open);
        EXPECT_EQ(reopened.count, language.first);

        KeepShots(dir, language.code, {"find.png", "find-closed.png"});
    }
}

TEST(FindApp, TellsHowTwoPersonsAreConnectedInBothLanguages)
{
    struct Language
    {
        const char *code;
        std::string selectFirst, pickSecond, words, kinship, back;
    };
    // In the words, each link says what the person on its left is to the person on its right. The
    // last text is the same chain walked from the other end, so "mother of" turns into "son of"
    // for William and "daughter of" for Sarah.
    const Language languages[] = {
        {"en", "Select a person first, then choose Find the connection.", "Now tap the other person.",
         "Emma Taylor — mother of → Sarah Smith — mother of → William Smith",
         "Emma Taylor is William Smith's grandmother.\nWilliam Smith is Emma Taylor's grandson.",
         "William Smith — son of → Sarah Smith — daughter of → Emma Taylor"},
        {"ja", "先に人物を選んでから「つながりを探す」を選んでください。", "もう一人の人物をタップしてください。",
         "Emma Taylor — 母 → Sarah Smith — 母 → William Smith",
         "Emma TaylorはWilliam Smithの祖母です。\nWilliam SmithはEmma Taylorの孫息子です。",
         "William Smith — 息子 → Sarah Smith — 娘 → Emma Taylor"},
    };
    for (const Language &language : languages) {
        SCOPED_TRACE(language.code);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        RunScript(dir, "connection.txt", language.code);

        // Not const, because the map's operator[] may insert the key it is asked for.
        auto unselected = Panel(dir.filePath("connection-unselected.json"));
        EXPECT_TRUE(unselected[""].first);
        EXPECT_EQ(unselected["/Words"].second, language.selectFirst);
        EXPECT_EQ(Panel(dir.filePath("connection-picking.json"))["/Words"].second, language.pickSecond);
        auto shown = Panel(dir.filePath("connection.json"));
        EXPECT_TRUE(shown[""].first);
        EXPECT_EQ(shown["/Words"].second, language.words);
        EXPECT_EQ(shown["/Kinship"].second, language.kinship);
        EXPECT_FALSE(Panel(dir.filePath("connection-ended.json"))[""].first);
        // The other way round: a child's word follows the links that make the child a father or mother.
        auto again = Panel(dir.filePath("connection-again.json"));
        EXPECT_TRUE(again[""].first);
        EXPECT_EQ(again["/Words"].second, language.back);
        EXPECT_FALSE(Panel(dir.filePath("connection-edited.json"))[""].first);
        KeepShots(dir, language.code, {"connection.png"});
    }
}
