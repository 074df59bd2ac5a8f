/*
 * Checks what counts as a picture that can be dropped or pasted, and which part of an open dialog
 * receives it. SourceOf is tested alone on hand-made mime data, with no dialog open. The other
 * tests open a dialog on a small diagram, work out the screen point of one of its objects and ask
 * At or ForPaste which target answers there. No drag event is sent, so these tests end at the
 * choice of the target. Frames are run between opening a dialog and asking for positions in it.
 */
#include "DialogsFixture.h"

#include "dialogs/ColorPickerController.h"
#include "dialogs/PersonDialogController.h"
#include "dialogs/PictureDropTarget.h"
#include "editor/EditorTags.h"
#include "engine/Button.h"

#include <QMimeData>
#include <QUrl>

#include <functional>
#include <memory>

namespace relmap::test {

namespace {

// QMimeData cannot be copied, so a table row carries a function that fills one; the caller owns
// the new object.
std::unique_ptr<QMimeData> Mime(const std::function<void(QMimeData &)> &fill)
{
    auto data = std::make_unique<QMimeData>();
    fill(*data);
    return data;
}

TEST(PictureDropSourceTest, OneLocalPictureFileOrThePicturesBytes)
{
    // These eight signature bytes are no whole picture, yet the row that uses them expects them
    // back unchanged: SourceOf goes by the format and does not need a readable image.
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    struct Case
    {
        const char *what;
        std::function<void(QMimeData &)> fill;
        // An accepted row fills either path or bytes and leaves the other empty; a refused row
        // leaves both empty.
        QString path;
        QByteArray bytes;
        bool some;
    };
    const Case cases[] = {
        {"a PNG file", [](QMimeData &d) { d.setUrls({QUrl::fromLocalFile("/p/a.png")}); }, "/p/a.png", {}, true},
        {"a camera's upper-case name", [](QMimeData &d) { d.setUrls({QUrl::fromLocalFile("/p/IMG.JPEG")}); },
         "/p/IMG.JPEG", {}, true},
        {"a family tree file", [](QMimeData &d) { d.setUrls({QUrl::fromLocalFile("/p/tree.ged")}); }, {}, {}, false},
        {"two files", [](QMimeData &d) { d.setUrls({QUrl::fromLocalFile("/a.png"), QUrl::fromLocalFile("/b.png")}); },
         {}, {}, false},
        {"a web address", [](QMimeData &d) { d.setUrls({QUrl("https://example.org/a.png")}); }, {}, {}, false},
        {"PNG bytes", [&png](QMimeData &d) { d.setData("image/png", png); }, {}, png, true},
        {"JPEG bytes beside a text", [](QMimeData &d) { d.setData("image/jpeg", "\xff\xd8\xff"); d.setText("x"); },
         {}, QByteArray("\xff\xd8\xff"), true},
        {"an empty PNG", [](QMimeData &d) { d.setData("image/png", {}); }, {}, {}, false},
        {"a GIF", [](QMimeData &d) { d.setData("image/gif", "GIF89a"); }, {}, {}, false},
        {"a text", [](QMimeData &d) { d.setText("/p/a.png"); }, {}, {}, false},
    };
    for (const Case &c : cases) {
        // The mime data dies at the end of this statement, so the source must hold its own path
        // and bytes to be read below.
        const auto source = PictureDropTarget::SourceOf(Mime(c.fill).get());
        ASSERT_EQ(source.has_value(), c.some) << c.what;
        if (source) {
            EXPECT_EQ(source->path, c.path) << c.what;
            EXPECT_EQ(source->bytes, c.bytes) << c.what;
        }
    }
    // Having no mime data is a legal input and gives no source.
    EXPECT_FALSE(PictureDropTarget::SourceOf(nullptr));
}

class PictureDropTest : public DialogsFixture
{
protected:
    // The centre of an object on screen, y up.
    QPointF Centre(GameObject *o)
    {
        // The object must have a screen rectangle, since it is dereferenced here. The rectangle
        // counts y from the top, so it is flipped: on a screen 600 high, a centre at 100 becomes
        // 500.
        const QRectF r = *o->screenRect();
        return {r.center().x(), engine.screenSize().height() - r.center().y()};
    }
    GameObject *NewNodeDialog(const char *button, const QString &tag)
    {
        // The button must name an entry of the node menu, as the found object is used directly.
        // The dialog is looked up by its tag two frames after the click, and callers assert the
        // result.
        engine.FindByPath(QStringLiteral("Canvas/MainMenu/NodeMenu/") + button)->GetComponent<Button>()->Click();
        Frames(2);
        return GameObject::FindWithTag(tag);
    }
};

// A drop reaches the target under it; a paste the target under the pointer, else the dialog's own
// unless the focused name input would take the clipboard's text; a picker over the dialog takes both.
TEST_F(PictureDropTest, DropsAndPastesReachTheUncoveredPictureOnly)
{
    Open(PersonsText(2));
    GameObject *dialog = NewNodeDialog("MenuPersonNew", EditorTags::DialogEditPerson);
    ASSERT_TRUE(dialog);
    const QString body = QStringLiteral("PersonEditCanvas/ScrollView/Viewport/Content/Body/");
    GameObject *button = dialog->Find(body + "ImagePanel/ImageButton");
    PictureDropTarget *target = button->GetComponent<PictureDropTarget>();
    ASSERT_TRUE(target);
    const QPointF onButton = Centre(button);
    // The nickname shares the scrolled body with the picture while the title lies outside the
    // scroll view, so a miss is tried in both surroundings.
    const QPointF onNickname = Centre(dialog->Find(body + "Nickname"));
    const QPointF onTitle = Centre(dialog->Find("PersonEditCanvas/Title"));

    EXPECT_EQ(PictureDropTarget::At(onButton), target);
    EXPECT_EQ(PictureDropTarget::At(onNickname), nullptr);
    EXPECT_EQ(PictureDropTarget::At(onTitle), nullptr);

    const auto picture = Mime([](QMimeData &d) { d.setData("image/png", "png"); });
    const auto pictureAndText = Mime([](QMimeData &d) {
        d.setData("image/png", "png");
        d.setText("caption");
    });
    const auto text = Mime([](QMimeData &d) { d.setText("caption"); });
    struct Case
    {
        const char *what;
        // Borrowed from the three owners above, which live until the test ends.
        const QMimeData *data;
        QPointF pointer;
        bool textFocused;
        bool reaches;
    };
    // Rows two and three differ in the text alone: with the same pointer and focus, a lone picture
    // goes to the dialog's target, while a picture with a caption is left to the name input.
    const Case cases[] = {
        {"over the picture, whatever has the focus", pictureAndText.get(), onButton, true, true},
        {"elsewhere, the name focused, no text to paste", picture.get(), onTitle, true, true},
        {"elsewhere, the name focused and a text to paste", pictureAndText.get(), onTitle, true, false},
        {"elsewhere, nothing focused", pictureAndText.get(), onNickname, false, true},
        {"no picture at all", text.get(), onButton, false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureDropTarget::ForPaste(c.data, c.pointer, c.textFocused), c.reaches ? target : nullptr)
            << c.what;

    PictureDropTarget::Highlight(target);
    EXPECT_TRUE(target->highlighted());
    // Null takes the mark off the target that had it, so the caller need not remember which one
    // that was.
    PictureDropTarget::Highlight(nullptr);
    EXPECT_FALSE(target->highlighted());

    // The point and the data were accepted before, so the null results below come from the picker
    // alone. The paste must not fall back to the covered dialog's own target either.
    ColorPickerController::Open(*common(), Color::white(), [](const Color &) {});
    Frames(2);
    EXPECT_EQ(PictureDropTarget::At(onButton), nullptr) << "the colour picker lies over it";
    EXPECT_EQ(PictureDropTarget::ForPaste(picture.get(), onButton, false), nullptr);
}

// The relation dialog's picture shows through the scroll view that holds it; it and its Photo button
// both take a drop.
TEST_F(PictureDropTest, ARelationsPictureAndPhotoButtonTakeDrops)
{
    Open(PersonsText(2));
    GameObject *dialog = NewNodeDialog("MenuRelationNew", EditorTags::DialogEditRelation);
    ASSERT_TRUE(dialog);
    GameObject *panel = dialog->Find("RelationEditCanvas/ScrollView/Viewport/Content/ImagePanel");
    ASSERT_TRUE(panel);
    for (const char *name : {"ImageButton", "PhotoButton"}) {
        GameObject *o = panel->Find(QString::fromLatin1(name));
        EXPECT_EQ(PictureDropTarget::At(Centre(o)), o->GetComponent<PictureDropTarget>()) << name;
    }
    // This button shares the panel but has no target, so the panel as a whole does not catch
    // drops.
    EXPECT_EQ(PictureDropTarget::At(Centre(panel->Find("IconButton"))), nullptr);
    dialog->Destroy();
    // The search comes a frame after Destroy; a target found then would lead a paste to a dialog
    // that is gone.
    Frames(1);
    EXPECT_EQ(PictureDropTarget::Uncovered(), nullptr) << "gone with its dialog";
}

// The background dialog's picture and Photo button take drops too.
TEST_F(PictureDropTest, TheBackgroundsPictureAndPhotoButtonTakeDrops)
{
    Open(PersonsText(2));
    GameObject *dialog = common()->OpenBackgroundDialog();
    Frames(2);
    ASSERT_TRUE(dialog);
    GameObject *panel = dialog->Find("BackgroundCanvas/ImagePanel");
    ASSERT_TRUE(panel);
    for (const char *name : {"ImageButton", "PhotoButton"}) {
        GameObject *o = panel->Find(QString::fromLatin1(name));
        EXPECT_EQ(PictureDropTarget::At(Centre(o)), o->GetComponent<PictureDropTarget>()) << name;
    }
    EXPECT_EQ(PictureDropTarget::At(Centre(panel->Find("RotateButton"))), nullptr);
}

} // namespace

} // namespace relmap::test
