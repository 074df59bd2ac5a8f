#include "dialogs/ColorPalettes.h"
#include "model/Enumerations.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/common/ProgramRun.h"

using namespace relmap;

namespace {

using relmap::test::ProgramRun;
using relmap::test::run;

std::map<QString, QJsonObject> dumped(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    std::map<QString, QJsonObject> out;
    for (const QJsonValue &o : QJsonDocument::fromJson(f.readAll()).array())
        out[o["path"].toString()] = o.toObject();
    return out;
}

QStringList words(const std::map<QString, QJsonObject> &dump)
{
    const auto it = dump.find("PickerResult");
    return it == dump.end() ? QStringList() : it->second["text"].toString().split(' ');
}

// The test diagram imported into a data folder in dir, as a user's store would hold it.
void importDiagram(const QTemporaryDir &dir, const QString &data)
{
    ASSERT_EQ(
        run(RELMAP_CLI, {"--data-dir", data, "import", RELMAP_TEST_DATA "/diagram.json"}, dir.path()).code,
        0);
}

// The diagram text of the data folder's one diagram, as relmap-cli exports it.
void storedText(const QTemporaryDir &dir, const QString &data, QJsonObject *text)
{
    const QString id = run(RELMAP_CLI, {"--data-dir", data, "ids"}, dir.path()).out.trimmed();
    ASSERT_EQ(id.size(), 32);
    ASSERT_EQ(run(RELMAP_CLI, {"--data-dir", data, "export", id, dir.filePath("out.json")}, dir.path()).code,
              0);
    QFile exported(dir.filePath("out.json"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    *text = QJsonDocument::fromJson(
                QJsonDocument::fromJson(exported.readAll())["DiagramJson"].toString().toUtf8())
                .object();
}

// A script of the test data run through the app headless on that data folder.
ProgramRun runScript(const QTemporaryDir &dir, const QString &data, const char *script)
{
    EXPECT_TRUE(QFile::copy(QString(RELMAP_TEST_DATA "/") + script, dir.filePath(script)));
    return run(RELMAP_APP,
               {"--headless", "--lang", "en", "--data-dir", data, "--script", dir.filePath(script)},
               dir.path());
}

// The real app through its screens: the pickers tapped and typed into, what they hand back, and the
// palette choice found again by the next start through the preference store's file.
TEST(DialogsAppScriptTest, PickersThroughTheAppAndARestart)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    ASSERT_NO_FATAL_FAILURE(importDiagram(dir, data));
    for (const char *script : {"pickers.txt", "pickers-again.txt"}) {
        const ProgramRun app = runScript(dir, data, script);
        ASSERT_EQ(app.code, 0) << script << ": " << app.err.toStdString();
    }

    // Swatch 3 of palette 5 ("64b5f6"), then 300 typed for red, which gives 0; opaque.
    const QStringList color = words(dumped(dir.filePath("color.json")));
    ASSERT_EQ(color.size(), 5) << color.join(' ').toStdString();
    EXPECT_EQ(color[0], "color");
    const Color swatch = ColorPalettes::HexToColor("64b5f6");
    EXPECT_FLOAT_EQ(color[1].toFloat(), 0);
    EXPECT_FLOAT_EQ(color[2].toFloat(), swatch.g);
    EXPECT_FLOAT_EQ(color[3].toFloat(), swatch.b);
    EXPECT_FLOAT_EQ(color[4].toFloat(), 1);
    EXPECT_EQ(words(dumped(dir.filePath("icon.json"))), QStringList({"icon", "256x256"}));

    const auto again = dumped(dir.filePath("again.json"));
    const auto palette = again.find("DialogColorPicker/ColorPickerCanvas/ColorPalette");
    ASSERT_NE(palette, again.end());
    EXPECT_EQ(palette->second["value"].toInt(), 5);
    const ProgramRun stored =
        run(RELMAP_CLI, {"--data-dir", data, "prefs", "get", "ColorPaletteIndex"}, dir.path());
    EXPECT_EQ(stored.out.trimmed(), "5");
}

// Making and removing nodes through the menus of the real app, and what the store holds after leaving:
// a new person closed at once is gone, a new group stays, Alice (in a group and two relations) is
// deleted with all that named her, Bob is renamed through his edit button.
TEST(DialogsAppScriptTest, NodesMadeAndDeletedThroughTheMenusAreStored)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    ASSERT_NO_FATAL_FAILURE(importDiagram(dir, data));
    const ProgramRun app = runScript(dir, data, "menus.txt");
    ASSERT_EQ(app.code, 0) << app.err.toStdString();

    // Every person node has the same path: counted from the file, not by path.
    QFile f(dir.filePath("after-new.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int persons = 0;
    for (const QJsonValue &o : QJsonDocument::fromJson(f.readAll()).array())
        persons += o["tag"].toString() == "Person" && o["active"].toBool() ? 1 : 0;
    EXPECT_EQ(persons, 5) << "the new person closed at once is gone";

    QJsonObject text;
    ASSERT_NO_FATAL_FAILURE(storedText(dir, data, &text));
    auto names = [](const QJsonArray &items) {
        std::map<QString, QStringList> out;
        for (const QJsonValue &v : items) {
            QStringList refs;
            for (const QJsonValue &m : v["personIDs"].toArray())
                refs << m.toString();
            for (const QJsonValue &e : v["Persons"].toArray())
                refs << e["PersonID"].toString();
            out[v["Name"].toString()] = refs;
        }
        return out;
    };
    const auto stored = names(text["Persons"].toArray());
    EXPECT_EQ(stored.size(), 4u);
    EXPECT_FALSE(stored.count("Alice"));
    EXPECT_TRUE(stored.count("Robert"));
    EXPECT_FALSE(stored.count("Bob"));
    EXPECT_FALSE(stored.count(""));
    const auto groups = names(text["Groups"].toArray());
    EXPECT_EQ(groups.at("Team A"), QStringList({"b"}));
    EXPECT_EQ(groups.at("Team B"), QStringList({"b", "d"}));
    EXPECT_EQ(groups.at("Friends"), QStringList());
    const auto relations = names(text["Relations"].toArray());
    EXPECT_EQ(relations.at("friends"), QStringList({"b"}));
    EXPECT_EQ(relations.at("admires"), QStringList({"c"}));
    EXPECT_EQ(relations.at("rivals"), QStringList({"c", "d", "e"}));
}

// A relation and a group made through their dialogs in the real app; the group undone and redone from
// the header; after leaving, the store holds the ends with their own arrows and the three members.
TEST(DialogsAppScriptTest, ARelationWithArrowsAndAGroupOfThreeAreStored)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    ASSERT_NO_FATAL_FAILURE(importDiagram(dir, data));
    const ProgramRun app = runScript(dir, data, "relgroup.txt");
    ASSERT_EQ(app.code, 0) << app.err.toStdString();

    // Every group node has the same path: counted from the file.
    QFile undone(dir.filePath("undone.json"));
    ASSERT_TRUE(undone.open(QIODevice::ReadOnly));
    int groups = 0;
    for (const QJsonValue &o : QJsonDocument::fromJson(undone.readAll()).array())
        groups += o["tag"].toString() == "Group" && o["active"].toBool() ? 1 : 0;
    EXPECT_EQ(groups, 2) << "the new group undone";
    QJsonObject text;
    ASSERT_NO_FATAL_FAILURE(storedText(dir, data, &text));
    QJsonObject relation, group;
    for (const QJsonValue &v : text["Relations"].toArray())
        if (v["Name"].toString() == "partners")
            relation = v.toObject();
    for (const QJsonValue &v : text["Groups"].toArray())
        if (v["Name"].toString() == "trio")
            group = v.toObject();
    EXPECT_TRUE(relation["IsEachArrow"].toBool());
    const QJsonArray ends = relation["Persons"].toArray();
    ASSERT_EQ(ends.size(), 2);
    EXPECT_EQ(ends[0]["PersonID"].toString(), "a");
    EXPECT_EQ(ends[0]["ArrowType"].toInt(), int(ArrowType::StartArrow));
    EXPECT_EQ(ends[1]["PersonID"].toString(), "b");
    EXPECT_EQ(ends[1]["ArrowType"].toInt(), int(ArrowType::BothArrow));
    EXPECT_EQ(group["personIDs"].toArray(), QJsonArray({"a", "b", "c"}));
    EXPECT_EQ(text["Groups"].toArray().size(), 3);
}

// A new diagram through the real app: the settings open by themselves, a title and family-tree mode,
// a pattern from the built-in backgrounds, undone and redone; the stored record holds all of it.
TEST(DialogsAppScriptTest, ANewDiagramsSettingsAndBackgroundAreStored)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    ASSERT_TRUE(QFile::copy(RELMAP_TEST_DATA "/settings.txt", dir.filePath("settings.txt")));
    QImage photo(2000, 1000, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 200));
    ASSERT_TRUE(photo.save(dir.filePath("photo.jpg"), "JPEG"));
    const ProgramRun app =
        run(RELMAP_APP,
            {"--headless", "--lang", "en", "--data-dir", data, "--script", dir.filePath("settings.txt")},
            dir.path());
    ASSERT_EQ(app.code, 0) << app.err.toStdString();
    // The photo's square cut-out on the image button, 1024 on a side.
    const auto afterPhoto = dumped(dir.filePath("photo.json"));
    EXPECT_TRUE(afterPhoto.count("DialogBackground/BackgroundCanvas/ImagePanel/ImageButton"));
    const ProgramRun list = run(RELMAP_CLI, {"--data-dir", data, "list"}, dir.path());
    const QStringList row = list.out.trimmed().split('\t');
    ASSERT_GE(row.size(), 2) << list.out.toStdString();
    EXPECT_EQ(row[1], "Our family");
    const ProgramRun shown = run(RELMAP_CLI, {"--data-dir", data, "show", row[0]}, dir.path());
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    const QJsonObject config =
        QJsonDocument::fromJson(shown.out.toUtf8()).object()["DiagramJson"].toObject()["Config"].toObject();
    EXPECT_EQ(config["Title"].toString(), "Our family");
    EXPECT_EQ(config["Mode"].toInt(), 1);
    EXPECT_TRUE(config["IsRepeat"].toBool());
    EXPECT_FALSE(config["IsMarginPrint"].toBool());
    EXPECT_EQ(config["CanvasSizeWidth"].toDouble(), 64);
    EXPECT_EQ(config["CanvasSizeHeight"].toDouble(), 64);
    const QImage background =
        QImage::fromData(QByteArray::fromBase64(config["BackgroundBase64"].toString().toLatin1()));
    EXPECT_EQ(background.size(), QSize(256, 256));
}

} // namespace
