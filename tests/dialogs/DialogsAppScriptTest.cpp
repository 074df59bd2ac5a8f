#include "dialogs/ColorPalettes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace relmap;

namespace {

struct ProgramRun
{
    int code = -1;
    QString out, err;
};

ProgramRun run(const char *program, const QStringList &arguments, const QString &workDir)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.start(QString::fromUtf8(program), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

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

// The real app through its screens: the pickers tapped and typed into, what they hand back, and the
// palette choice found again by the next start through the preference store's file.
TEST(DialogsAppScriptTest, PickersThroughTheAppAndARestart)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    ASSERT_EQ(
        run(RELMAP_CLI, {"--data-dir", data, "import", RELMAP_TEST_DATA "/diagram.json"}, dir.path()).code,
        0);
    for (const char *script : {"pickers.txt", "pickers-again.txt"}) {
        ASSERT_TRUE(QFile::copy(QString(RELMAP_TEST_DATA "/") + script, dir.filePath(script)));
        const ProgramRun app = run(
            RELMAP_APP, {"--headless", "--lang", "en", "--data-dir", data, "--script", dir.filePath(script)},
            dir.path());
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

} // namespace
