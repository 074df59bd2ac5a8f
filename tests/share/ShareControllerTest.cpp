/*
 * Exercises sharing inside the editor screen, where an export runs over several frames and ends in
 * a written file with an open panel, a texture handed to a listener, or an error message. Tests
 * therefore start an action, run frames, and only then look at the results. The fixture supplies
 * the screen, a temporary data folder and a recorder in place of the program that opens files,
 * while file dialogs are answered from the test itself.
 */
#include "ShareFixture.h"

#include "editor/DiagramEdits.h"
#include "editor/NodeController.h"
#include "engine/Text.h"
#include "share/DiagramExport.h"
#include "share/PicturePlan.h"
#include "storage/DiagramFile.h"
#include "storage/StoreKeys.h"
#include "ui/MessageHelper.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace relmap {
namespace {

const std::vector<TestPerson> kTwo = {{"a", "Alice", -200, 300, QColor(230, 60, 60)},
                                      {"b", "Bob", 250, -100, QColor(60, 200, 90), true}};

// Gives an empty array both for a file that cannot be opened and for an empty one, so callers
// check for emptiness before they rely on a comparison.
QByteArray Contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder nothing can be written into; root passes over permissions, so it gets the immutable flag.
bool SetWritable(const QString &folder, bool writable)
{
    const QByteArray path = QFile::encodeName(folder);
    if (geteuid() != 0)
        return chmod(path.constData(), writable ? 0755 : 0555) == 0;
    const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // The current flags are read first and written back with one bit changed, so the folder's
    // other attributes survive; if reading fails, nothing is set.
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = writable ? flags & ~FS_IMMUTABLE_FL : flags | FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

class ShareControllerTest : public ShareFixture
{
protected:
    // The click only starts the export; the six frames let it reach its end, so callers can look
    // at the file and the panel at once.
    void Share()
    {
        DiagramSharing::Share_OnClicked();
        Frames(6);
    }
    void MoveAlice(QPointF to)
    {
        const QPointF from = common()->GetPersonObjectByID("a")->localPosition();
        common()->edits().MoveNodes({{NodeKind::Person, "a", from, to}});
        Frames(2);
    }
    // Empty means that no message is up. A box whose text cannot be found gives a question mark,
    // so a comparison with the empty string still fails while some message is showing.
    QString MessageShown()
    {
        if (!MessageHelper::IsMsgCanvasOn())
            return {};
        GameObject *line = engine.FindByPath("MsgCanvas/MsgBox/Box/Content/Message");
        return line && line->GetComponent<Text>() ? line->GetComponent<Text>()->text() : QStringLiteral("?");
    }
};

// The header's button: the selection cleared, the canvas back at its place at zoom 1, the menus hidden,
// the picture written and shown in the panel, "share_diagram" logged.
TEST_F(ShareControllerTest, ShareWritesThePictureAndOpensThePanel)
{
    const DiagramPtr d = OpenDrawn(DiagramText({40, 40}, kTwo));
    // Selection, zoom, canvas position and the menu are all moved away from their plain state
    // first, so that the checks can tell a reset from a value that was never changed.
    common()->GetPersons().front()->isSelected = true;
    common()->config().DisplayScale = 0.5f;
    background()->UpdateBackgroundPosition({120, -80});
    background()->UpdateBackground();
    controller()->ExpandMenu_OnClicked();
    Frames(20);
    // Whatever the steps above may have logged is dropped, so the count of exactly one event below
    // speaks for the share alone.
    Analytics::ClearRecorded();

    Share();
    EXPECT_FALSE(share()->IsRunning());
    EXPECT_EQ(common()->config().DisplayScale, 1.0f);
    EXPECT_EQ(GameObject::FindWithTag(EditorTags::ObjectsArea)->position(), QPointF(0, 0));
    EXPECT_EQ(common()->GetSelectedPerson(), nullptr);
    EXPECT_FALSE(engine.FindByPath("Canvas/Header")->activeSelf());
    EXPECT_FALSE(engine.FindByPath("Canvas/MainMenu")->activeSelf());

    const QImage written(imageFile());
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), DiagramExport::Compose().size());
    EXPECT_LT(written.width(), 1600); // trimmed to the two persons
    EXPECT_TRUE(share()->panel()->isOpen());
    EXPECT_EQ(share()->panel()->status(),
              QStringLiteral("%1 × %2").arg(written.width()).arg(written.height()));
    const auto events = Analytics::Recorded();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].name, "share_diagram");
    EXPECT_EQ(events[0].params.value("diagram_id").toString(), d->ID);

    // Closed, the screen is as it was: the menus shown, the zoom and the canvas's place kept.
    share()->panel()->Close();
    EXPECT_EQ(common()->config().DisplayScale, 0.5f);
    EXPECT_EQ(GameObject::FindWithTag(EditorTags::ObjectsArea)->position(), QPointF(120, -80));
    for (const char *path : {"Canvas/Header", "Canvas/MainMenu", "Canvas/Header/MenuBackground"})
        EXPECT_TRUE(engine.FindByPath(path)->activeSelf()) << path;

    // A second share replaces the file with the diagram as it is now.
    const QByteArray first = Contents(imageFile());
    // Alice goes from y 300 to 700 while Bob stays at -100, so the span between them grows from
    // 400 to 800 and the trimmed picture gets taller.
    MoveAlice({-500, 700});
    Share();
    EXPECT_NE(Contents(imageFile()), first);
    EXPECT_GT(QImage(imageFile()).height(), written.height());
}

TEST_F(ShareControllerTest, FailedWriteKeepsTheEarlierPicture)
{
    OpenDrawn(DiagramText({40, 40}, kTwo));
    // This first share must succeed while the folder is still writable, since its file is what the
    // failed one has to leave alone.
    Share();
    share()->panel()->Close();
    const QByteArray earlier = Contents(imageFile());
    ASSERT_FALSE(earlier.isEmpty());

    const QString folder = DataFolder::Current()->path();
    if (!SetWritable(folder, false))
        GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
    MoveAlice({-500, 700});
    Share();
    // Undone before any check that could end the test early, because a locked folder could not be
    // cleaned up with the fixture's temporary directory.
    ASSERT_TRUE(SetWritable(folder, true));
    EXPECT_TRUE(MessageShown().contains("could not be saved")) << MessageShown().toStdString();
    EXPECT_FALSE(share()->panel()->isOpen());
    EXPECT_EQ(Contents(imageFile()), earlier);
    EXPECT_FALSE(share()->IsRunning());
}

TEST_F(ShareControllerTest, ScreenShotHandsThePictureToTheLatestListener)
{
    OpenDrawn(DiagramText({40, 40}, kTwo, true));
    std::vector<TexturePtr> got;
    share()->ScreenShot([&got](TexturePtr picture) { got.push_back(picture); });
    // One export at a time: a second request meanwhile is ignored.
    share()->ScreenShot([](TexturePtr) { ADD_FAILURE() << "a second listener was answered"; });
    Frames(6);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(QSize(got[0]->width(), got[0]->height()), QSize(1600, 1600)); // margin print: the canvas
    // The listener gets the texture only: no file is written and the panel stays closed, unlike
    // after the button.
    EXPECT_FALSE(QFile::exists(imageFile()));
    EXPECT_FALSE(share()->panel()->isOpen());
    EXPECT_TRUE(engine.FindByPath("Canvas/Header")->activeSelf()) << "the screen is back for the listener";
    EXPECT_TRUE(engine.FindByPath("Canvas/MainMenu")->activeSelf());
}

TEST_F(ShareControllerTest, ACanvasTooWideForOnePictureIsSharedSmaller)
{
    // 500 units at 40 pixels make a canvas 20000 pixels wide, and sharing still has to end without
    // a message.
    OpenDrawn(DiagramText({500, 50}, kTwo));
    Share();
    EXPECT_EQ(MessageShown(), QString());
    const QImage written(imageFile());
    ASSERT_FALSE(written.isNull());
    EXPECT_LE(written.width(), PicturePlan::kMaxWidth);
    EXPECT_TRUE(share()->panel()->isOpen());
    EXPECT_FALSE(share()->IsRunning());
}

// The panel's choices, each answered as a script answers the file dialog.
TEST_F(ShareControllerTest, PanelSavesCopiesOpensAndExportsTheDiagram)
{
    const DiagramPtr d = OpenDrawn(DiagramText({40, 40}, kTwo));
    Share();
    SharePanel *panel = share()->panel();
    const QImage picture(imageFile());

    struct Case
    {
        const char *answer, *written;
        const char *format;
    };
    // The second case has no extension and is saved as PNG, so the name written, plain.png,
    // differs from the answer.
    for (const Case &c : {Case{"p.png", "p.png", "png"}, Case{"plain", "plain.png", "png"},
                          Case{"v.svg", "v.svg", "svg"}, Case{"d.pdf", "d.pdf", "pdf"}}) {
        SCOPED_TRACE(c.answer);
        panel->SaveAs_OnClicked();
        ASSERT_TRUE(FileDialog::IsWaiting());
        EXPECT_EQ(FileDialog::Waiting().mode, FileDialog::Mode::Save);
        FileDialog::Answer(dir.filePath(c.answer));
        EXPECT_EQ(MessageShown(), QString());
        const QByteArray bytes = Contents(dir.filePath(c.written));
        ASSERT_FALSE(bytes.isEmpty());
        if (QByteArray(c.format) == "png")
            EXPECT_EQ(QImage::fromData(bytes).size(), picture.size());
        else if (QByteArray(c.format) == "pdf")
            EXPECT_TRUE(bytes.startsWith("%PDF"));
        else
            EXPECT_TRUE(bytes.contains("<svg"));
        EXPECT_TRUE(panel->status().contains(c.written));
    }
    panel->SaveAs_OnClicked();
    FileDialog::Answer(dir.filePath("p.gif"));
    EXPECT_TRUE(MessageShown().contains(".svg")) << MessageShown().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("p.gif")));
    MessageHelper::SetMsgCanvasOn(false);

    panel->Copy_OnClicked();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), picture.size());
    panel->Open_OnClicked();
    EXPECT_EQ(opened, QStringList{imageFile()});

    // The diagram file is the stored record with what is on the canvas now, readable by the import.
    MoveAlice({-300, 500});
    // Alice was moved after the picture was made, so the saved record must come from the canvas as
    // it is now and not from the time of sharing; the file is the stored text plus one line end.
    panel->SaveDiagram_OnClicked();
    FileDialog::Answer(dir.filePath("diagram.json"));
    const QByteArray record = Contents(dir.filePath("diagram.json"));
    EXPECT_EQ(record, StoredRecord(d).toUtf8() + "\n");
    QString error;
    const auto read = DiagramFile::Read(record, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_TRUE(read->DiagramJson.contains("\"x\":-300")) << read->DiagramJson.left(300).toStdString();
}

} // namespace
} // namespace relmap
