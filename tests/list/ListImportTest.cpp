#include "ListFixture.h"

#include "list/ListImport.h"
#include "platform/FileDialog.h"
#include "platform/Localization.h"
#include "storage/ListCommon.h"
#include "storage/SaveDiagramHelper.h"

#include "SyntheticTree.h"
#include "engine/Button.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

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
        SaveDiagramHelper::SetRecordLimitForTests(0);
        Localization::Uninstall();
        ListFixture::TearDown();
    }
    // Steps frames (the worker runs in real time) until the import under way has ended.
    void finishImport()
    {
        QElapsedTimer timer;
        timer.start();
        while (ListImport::Running() && timer.elapsed() < 60000) {
            engine.Step();
            QThread::msleep(1);
        }
        ASSERT_FALSE(ListImport::Running());
        engine.Step();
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

    // The record is written beside the screen: a setting not yet committed and a save of the list
    // made meanwhile both stay, with the new entry.
    store->SetString(QStringLiteral("pending"), QStringLiteral("kept"));
    ASSERT_TRUE(ListImport::Run(write("Smiths.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Smith/\n0 TRLR\n")));
    ListCommon::_Diagrams->front()->Name = QStringLiteral("Kept2");
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(*ListCommon::_Diagrams, QString()));
    finishImport();
    EXPECT_TRUE(services->notices.isEmpty()) << services->notices.join('\n').toStdString();
    EXPECT_EQ(storedNames(), (QStringList{"Kept2", "Smiths"}));
    EXPECT_EQ(store->GetString(QStringLiteral("pending")), QStringLiteral("kept"));
    // The list keeps the new entry's text in the store, not in memory, and reads it when asked.
    ASSERT_TRUE(ListCommon::_Diagrams);
    const DiagramPtr smiths = ListCommon::_Diagrams->back();
    EXPECT_FALSE(smiths->DiagramJson.isLoaded());
    EXPECT_TRUE(smiths->Image) << "a sketch of the tree until the editor draws it";
    EXPECT_TRUE(smiths->DiagramJson.text().contains(QStringLiteral("Ann Smith")));
    runStart();
    EXPECT_EQ(view()->diagrams().size(), 2u);

    // A record left out is said, then the list shows what came in.
    ASSERT_TRUE(ListImport::Run(write("Part.ged", "0 HEAD\n0 @I1@ INDI\n1 FAMC @F7@\n0 TRLR\n")));
    finishImport();
    ASSERT_EQ(services->notices.size(), 1);
    EXPECT_EQ(services->notices[0], QStringLiteral("The diagram was imported; 1 damaged parts of the file were left out.\n"
                                                   "line 3: @F7@ names no family; the link is left out"));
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
        finishImport();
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
    finishImport();
    EXPECT_EQ(storedNames(), QStringList{"Jones"});
    // Cancelling changes nothing.
    click(find("Canvas/Header/ImportButton"));
    ASSERT_TRUE(FileDialog::Cancel());
    EXPECT_EQ(storedNames(), QStringList{"Jones"});
    EXPECT_TRUE(services->notices.isEmpty());
}

// A tree larger than one store record is refused in the user's words, saying how many persons fit,
// and nothing is stored.
TEST_F(ListImportTest, ATreeTooLargeForTheStoreIsRefusedSayingHowManyPersonsFit)
{
    openList();
    runStart();
    SaveDiagramHelper::SetRecordLimitForTests(100000);
    ASSERT_TRUE(ListImport::Run(write("Huge.ged", relmap::testing::SyntheticGedcom(1000))));
    finishImport();
    ASSERT_EQ(services->notices.size(), 1);
    static const QRegularExpression said(
        QStringLiteral("^Huge\\.ged holds 1,000 persons, more than one diagram can store: about (\\d+) persons "
                       "like these fit\\.$"));
    const auto match = said.match(services->notices[0]);
    ASSERT_TRUE(match.hasMatch()) << services->notices[0].toStdString();
    const int fit = match.captured(1).toInt();
    EXPECT_GT(fit, 50);
    EXPECT_LT(fit, 400);
    EXPECT_TRUE(storedNames().isEmpty());

    // A small tree under the same limit goes in.
    ASSERT_TRUE(ListImport::Run(write("Small.ged", relmap::testing::SyntheticGedcom(20))));
    finishImport();
    EXPECT_EQ(services->notices.size(), 1);
    EXPECT_EQ(storedNames(), QStringList{"Small"});
}

TEST_F(ListImportTest, AnImportRunsBesideTheScreenWithItsProgressAndCancelLeavesNoTrace)
{
    storeEntries({MakeEntry("Kept")});
    openList();
    runStart();
    const QString big = write("Big.ged", relmap::testing::SyntheticGedcom(60000));
    ASSERT_TRUE(ListImport::Run(big));
    ASSERT_TRUE(ListImport::Running());
    // One at a time: the button is shown disabled and a second file is not taken.
    EXPECT_FALSE(find("Canvas/Header/ImportButton")->GetComponent<Button>()->interactable());
    EXPECT_FALSE(ListImport::Run(big));
    // Frames go on while the worker reads; the bar grows from its start.
    GameObject *bar = find("Canvas/ImportProgress/Track/Bar");
    ASSERT_TRUE(bar);
    const qreal start = bar->size().width();
    QElapsedTimer timer;
    timer.start();
    while (bar->size().width() <= start && ListImport::Running() && timer.elapsed() < 30000) {
        engine.Step();
        QThread::msleep(2);
    }
    ASSERT_TRUE(ListImport::Running()) << "the import ended before its progress was seen";
    EXPECT_GT(bar->size().width(), start);

    click(find("Canvas/ImportProgress/CancelButton"));
    engine.Step();
    EXPECT_FALSE(find("Canvas/ImportProgress"));
    finishImport();
    EXPECT_TRUE(services->notices.isEmpty()) << services->notices.join('\n').toStdString();
    EXPECT_EQ(storedNames(), QStringList{"Kept"});
    EXPECT_TRUE(find("Canvas/Header/ImportButton")->GetComponent<Button>()->interactable());

    // Leaving the screen mid-import stops the worker and saves nothing either.
    ASSERT_TRUE(ListImport::Run(big));
    steps(3);
    engine.LoadScene(QStringLiteral("Gallery"));
    engine.Step();
    EXPECT_FALSE(ListImport::Running());
    EXPECT_EQ(storedNames(), QStringList{"Kept"});
}

} // namespace
