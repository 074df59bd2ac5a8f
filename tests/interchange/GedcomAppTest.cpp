// A GEDCOM file imported through relmap-cli and opened in the app: the whole tree is on screen at
// the least zoom, every person drawn, none over another.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

TEST(GedcomApp, AnImportedTreeOpensLaidOutInTheEditor)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    // Both programs run inside the temporary folder, which is also where the dump and the picture
    // are looked for below. A run that hangs fails after 120 seconds, and standard error is
    // printed when the exit code is not 0.
    auto run = [&](const char *program, const QStringList &arguments) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QString::fromLatin1(program), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    run(RELMAP_CLI, {"--data-dir", data, "import", QStringLiteral(RELMAP_TEST_DATA "/family-tree.ged")});
    const QString script = dir.filePath(QStringLiteral("family-tree.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RELMAP_TEST_DATA "/family-tree.txt"), script));
    // The app gets the data folder that the import has just filled, so the import has to come
    // first.
    run(RELMAP_APP, {"--headless", "--lang", "en", "--data-dir", data, "--script", script});

    QFile dump(dir.filePath(QStringLiteral("family-tree.json")));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const auto objects = nlohmann::json::parse(dump.readAll().toStdString());
    std::vector<QRectF> frames;
    for (const auto &o : objects)
        if (o["active"] == true && o["rect"].is_array() &&
            QString::fromStdString(o["path"]).endsWith(QLatin1String("Person/PersonCanvas/ObjectFrame")))
            frames.emplace_back(o["rect"][0], o["rect"][1], o["rect"][2], o["rect"][3]);
    // Without this count an empty list would pass the loops below.
    ASSERT_EQ(frames.size(), 30u);
    const QRectF screen(0, 0, 1080, 1920);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_TRUE(screen.contains(frames[i])) << i;
        // Starting at i + 1 takes a pair once and keeps a frame from being compared with itself:
        // 30 frames make 435 pairs. Frames that merely share an edge do not count as intersecting.
        for (size_t j = i + 1; j < frames.size(); ++j)
            EXPECT_FALSE(frames[i].intersects(frames[j])) << i << " and " << j;
    }
    // Kept where a reviewer can look at it.
    QDir().mkpath(QStringLiteral(RELMAP_LOOKS));
    // QFile::copy does not overwrite, so a picture left by an earlier run would make the copy
    // fail.
    QFile::remove(QStringLiteral(RELMAP_LOOKS "/family-tree.png"));
    EXPECT_TRUE(QFile::copy(dir.filePath(QStringLiteral("family-tree.png")), QStringLiteral(RELMAP_LOOKS "/family-tree.png")));
}
