// The find field in the real app, on the sample family tree, in both languages.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

struct Shown
{
    bool open = false;
    std::string count;
    int marks = 0;
    // The selected person's name and the middle of its name on screen.
    std::string selected;
    double selectedX = 0;
};

Shown Read(const QString &file)
{
    QFile dump(file);
    Shown shown;
    if (!dump.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << file.toStdString();
        return shown;
    }
    std::string name;
    double nameX = 0;
    for (const auto &o : nlohmann::json::parse(dump.readAll().toStdString())) {
        const std::string path = o["path"];
        if (path == "Canvas/FindBar") {
            shown.open = o["active"] == true;
        } else if (path == "Canvas/FindBar/FindCount") {
            shown.count = o.value("text", "");
        } else if (o["active"] != true || !path.starts_with("ObjectsArea/Person/")) {
            continue;
        } else if (path.ends_with("/Name")) {
            name = o.value("text", "");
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
        const QString data = dir.filePath(QStringLiteral("data"));
        auto run = [&](const char *program, const QStringList &arguments) {
            QProcess process;
            process.setWorkingDirectory(dir.path());
            process.start(QString::fromLatin1(program), arguments);
            EXPECT_TRUE(process.waitForFinished(120000));
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        };
        run(RELMAP_CLI, {"--data-dir", data, "import", QStringLiteral(RELMAP_TREE)});
        const QString script = dir.filePath(QStringLiteral("find.txt"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RELMAP_TEST_DATA "/find.txt"), script));
        run(RELMAP_APP, {"--headless", "--lang", language.code, "--data-dir", data, "--script", script});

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

        QDir().mkpath(QStringLiteral(RELMAP_LOOKS));
        for (const char *shot : {"find.png", "find-closed.png"}) {
            const QString kept = QStringLiteral(RELMAP_LOOKS "/%1-%2").arg(language.code, shot);
            QFile::remove(kept);
            EXPECT_TRUE(QFile::copy(dir.filePath(shot), kept));
        }
    }
}
