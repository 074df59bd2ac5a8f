#include "ListFixture.h"

#include "list/ListImport.h"
#include "platform/FileDialog.h"
#include "platform/Localization.h"

#include <QFile>

using namespace relmap;
using namespace relmap::test;

namespace {

class ListImportTest : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        ASSERT_TRUE(Localization::Install(SystemLanguage::English));
    }
    void TearDown() override
    {
        Localization::Uninstall();
        ListFixture::TearDown();
    }
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(ListImportTest, ADroppedFamilyTreeIsSavedAndShownAndFaultsAreToldNotHidden)
{
    storeEntries({MakeEntry("Kept")});
    openList();
    runStart();
    EXPECT_TRUE(ListImport::Accepts(QStringLiteral("/x/Family.GED")));
    EXPECT_FALSE(ListImport::Accepts(QStringLiteral("/x/photo.png")));

    ASSERT_TRUE(ListImport::Run(write("Smiths.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Smith/\n0 TRLR\n")));
    EXPECT_TRUE(services->notices.isEmpty()) << services->notices.join('\n').toStdString();
    EXPECT_EQ(storedNames(), (QStringList{"Kept", "Smiths"}));
    runStart();
    EXPECT_EQ(view()->diagrams().size(), 2u);

    // A record left out is said, then the list shows what came in.
    ASSERT_TRUE(ListImport::Run(write("Part.ged", "0 HEAD\n0 @I1@ INDI\n1 FAMC @F7@\n0 TRLR\n")));
    ASSERT_EQ(services->notices.size(), 1);
    EXPECT_EQ(services->notices[0], QStringLiteral("The diagram was imported; 1 damaged parts of the file were left out."));
    EXPECT_EQ(storedNames().size(), 3);

    // A file that cannot be read changes nothing and says what it is not, naming only the file.
    struct Refused
    {
        const char *name;
        QByteArray bytes;
        const char *notice;
    };
    const std::vector<Refused> refused = {
        {"Bad.ged", "0 HEAD\n1 CHAR UTF-8\n1 NOTE \xFF\n",
         "Bad.ged is a family-tree file, but it is damaged or uses a character set that cannot be read."},
        {"Notes.ged", "Shopping list\n", "Notes.ged is not a family-tree file (GEDCOM)."},
        {"Photo.json", "\x89PNG", "Photo.json is neither a relmap diagram nor a family-tree file."},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.name);
        const qsizetype before = services->notices.size();
        ASSERT_TRUE(ListImport::Run(write(r.name, r.bytes)));
        ASSERT_EQ(services->notices.size(), before + 1);
        EXPECT_EQ(services->notices.back(), QString::fromUtf8(r.notice));
        EXPECT_EQ(storedNames().size(), 3);
    }

    // While a panel is open the list takes nothing.
    ListGameController::_ignoreAction = true;
    EXPECT_FALSE(ListImport::Run(write("Later.ged", "0 HEAD\n0 @I1@ INDI\n")));
    ListGameController::_ignoreAction = false;
    EXPECT_EQ(storedNames().size(), 3);
}

TEST_F(ListImportTest, TheImportButtonAsksForAFileAndImportsTheChosenOne)
{
    openList();
    runStart();
    click(find("Canvas/Header/ImportButton"));
    ASSERT_TRUE(FileDialog::IsWaiting());
    EXPECT_EQ(FileDialog::Waiting().mode, FileDialog::Mode::Open);
    EXPECT_TRUE(FileDialog::Waiting().filters.contains(QStringLiteral("*.ged")));
    ASSERT_TRUE(FileDialog::Answer(write("Jones.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Bo /Jones/\n0 TRLR\n")));
    EXPECT_EQ(storedNames(), QStringList{"Jones"});
    // Cancelling changes nothing.
    click(find("Canvas/Header/ImportButton"));
    ASSERT_TRUE(FileDialog::Cancel());
    EXPECT_EQ(storedNames(), QStringList{"Jones"});
    EXPECT_TRUE(services->notices.isEmpty());
}

} // namespace
