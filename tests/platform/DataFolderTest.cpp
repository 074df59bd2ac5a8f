/*
 * Checks how the data folder is opened and where it lies by default. Opening creates the missing
 * folders and yields the paths of the files inside; when a file stands in the way it yields
 * nothing and fills in the error. The default path must not depend on the application name, which
 * is process-wide state that the second test changes and puts back.
 */
#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace relmap;

namespace {

TEST(DataFolderTest, CreatesMissingFoldersAndRefusesAFile)
{
    QTemporaryDir dir;
    // None of the three levels exists yet, so the open has to create the parents as well.
    const QString nested = dir.filePath(QStringLiteral("a/b/データ"));
    QString error;
    const auto folder = DataFolder::Open(nested, &error);
    ASSERT_TRUE(folder) << error.toStdString();
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_EQ(folder->prefsFile(), QDir(nested).filePath(QStringLiteral("prefs.sqlite")));
    EXPECT_EQ(folder->sharedImageFile(), QDir(nested).filePath(QStringLiteral("image.png")));

    QFile blocker(dir.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    // Neither path can become a folder: the first is the file itself, the second would need that
    // file as its parent.
    for (const QString &path : {blocker.fileName(), blocker.fileName() + QStringLiteral("/below")}) {
        EXPECT_FALSE(DataFolder::Open(path, &error)) << path.toStdString();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
    // The 12 bytes of "not a folder" are still there, so the refusal did not touch the file.
    EXPECT_EQ(blocker.size(), 12);
}

TEST(DataFolderTest, DefaultIsTheAppsFolderWhateverTheProgram)
{
    const QString original = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("relmap-cli"));
    const QString fromCli = DataFolder::DefaultPath();
    // Working out the path must leave the program's own name as it was.
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("relmap-cli"));
    QCoreApplication::setApplicationName(QStringLiteral("relmap"));
    EXPECT_EQ(DataFolder::DefaultPath(), fromCli);
    EXPECT_TRUE(fromCli.endsWith(QStringLiteral("/relmap"))) << fromCli.toStdString();
    QCoreApplication::setApplicationName(original);
}

} // namespace
