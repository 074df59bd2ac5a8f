/*
 * Follows what comes back from the pickers that the person, relation and group dialogs open: a
 * cropped photo, a colour, an icon and, from the dialog's own dropdown, a picture shape. The tests
 * loop over nodes of the three kinds, load the diagram again for each round, and read the stored
 * record while the dialog is still open. Person dialogs have a controller of their own while
 * relations and groups share LinkNodeDialog, so small helpers choose between the two. A picked
 * colour or icon marks the dialog as changed; a shape alone does not.
 */
#include "DialogsFixture.h"

#include "dialogs/ColorPickerController.h"
#include "dialogs/IconPickerController.h"
#include "dialogs/ImageCropperDialog.h"
#include "dialogs/LinkNodeDialogs.h"
#include "dialogs/PersonDialogController.h"
#include "editor/EditorTags.h"
#include "editor/NodeController.h"
#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/VectorShape.h"
#include "platform/FileDialog.h"
#include "tests/pictures/PictureFixtures.h"
#include "ui/BannerView.h"
#include "ui/HouseAdServer.h"

#include <QFile>
#include <QThread>

using namespace relmap;
using namespace relmap::test;

namespace {

// One node of each kind, with a name, so that an empty name never keeps a dialog from closing.
const char *kNodes = R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64},
 "Persons":[{"ID":"p","Name":"P","ObjectScale":1}],
 "Relations":[{"ID":"r","Name":"R","ObjectScale":1,"y":300}],
 "Groups":[{"ID":"g","Name":"G","ObjectScale":1,"personIDs":["p"]}]})";
// The ids must match those in kNodes, because Record dereferences its lookup without a check.
const std::pair<NodeKind, const char *> kEachNode[] = {
    {NodeKind::Person, "p"}, {NodeKind::Relation, "r"}, {NodeKind::Group, "g"}};

// What the node dialogs do with the pickers they open: the colour picker, the icon picker, the file
// dialog and the cropper, and the banner round them.
class NodeDialogPickersTest : public DialogsFixture
{
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // Set for the length of one test; the banner is destroyed with the fixture, so TearDown
        // has to take the pointer back.
        GameController::_bannerView = &banner;
        // The file is closed when f goes out of scope at the end of SetUp, so the whole picture is
        // on disk before a test body picks it.
        QFile f(dir.filePath("photo.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Encoded(CornerMarked(400, 300), "jpeg"));
        photo = f.fileName();
    }
    void TearDown() override
    {
        // Ends a file dialog still waiting after a test that stopped halfway, before the base
        // fixture is torn down.
        FileDialog::Cancel();
        GameController::_bannerView = nullptr;
        DialogsFixture::TearDown();
    }
    // Answers the file dialog the picture button opened and waits for the cropper.
    GameObject *Picked()
    {
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(FileDialog::IsWaiting());
        FileDialog::Answer(photo);
        // Polls, as the cropper does not come at once: each round sleeps 5 ms and runs a frame,
        // for at most 1000 rounds. Null afterwards means that it never came.
        for (int i = 0; i < 1000 && !GameObject::FindWithTag(ImageCropperDialog::kTag); ++i) {
            QThread::msleep(5);
            Frames(1);
        }
        return GameObject::FindWithTag(ImageCropperDialog::kTag);
    }

    // Returns a copy, so a record read before a picker opens keeps its old values for comparison.
    // The id must exist.
    NodeRecord Record(NodeKind kind, const QString &id) { return *common()->edits().recordOf(kind, id); }
    // Of gives null for a relation or group dialog, and that null selects the LinkNodeDialog
    // branch.
    static bool IsChanged(GameObject *root)
    {
        auto *person = PersonDialogController::Of(root);
        return person ? person->isChanged() : root->GetComponent<LinkNodeDialog>()->isChanged();
    }
    static bool Close(GameObject *root)
    {
        auto *person = PersonDialogController::Of(root);
        return person ? person->Close_OnClick() : root->GetComponent<LinkNodeDialog>()->Close_OnClick();
    }

    // Must stay above banner: members are initialised in the order they are declared, and the
    // banner is built from this server.
    std::shared_ptr<HouseAdServer> server = std::make_shared<HouseAdServer>();
    BannerView banner{server, QStringLiteral("house-banner-test"), {320, 150}, AdPosition::Bottom};
    QString photo;
};

// The banner: shown when the dialog opens, hidden while a picture is picked and cropped, shown again
// with the cut-out, still hidden after a cancelled crop, hidden when the dialog closes.
TEST_F(NodeDialogPickersTest, TheBannerShowsWithTheDialogAndHidesForThePictureAndAtClose)
{
    struct Kind
    {
        const char *name;
        NodeKind kind;
        const char *id;
    };
    const Kind kinds[] = {{"person", NodeKind::Person, "p"},
                          {"relation", NodeKind::Relation, "r"},
                          {"group", NodeKind::Group, "g"}};
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        Open(kNodes);
        // Starts from a hidden banner, so that the first check sees what opening the dialog does
        // and not what the round before left.
        banner.Hide();
        GameObject *root = OpenNodeDialog(k.kind, k.id);
        ASSERT_TRUE(root);
        auto *person = k.kind == NodeKind::Person ? PersonDialogController::Of(root) : nullptr;
        auto *link = person ? nullptr : root->GetComponent<LinkNodeDialog>();
        const auto pick = [&] { person ? person->Image_OnClick() : link->Image_OnClick(); };
        EXPECT_TRUE(banner.isVisible()) << "opened";

        pick();
        // The banner goes only once a file has been chosen. Up to then the user may still back out
        // of the file dialog without a cropper appearing.
        EXPECT_TRUE(banner.isVisible()) << "the file dialog alone leaves it";
        GameObject *cropper = Picked();
        ASSERT_TRUE(cropper);
        EXPECT_FALSE(banner.isVisible()) << "picked, cropping";
        TapObject(cropper->Find("ImageCropperCanvas/OkButton"));
        EXPECT_TRUE(banner.isVisible()) << "cropped";

        pick();
        cropper = Picked();
        ASSERT_TRUE(cropper);
        TapObject(cropper->Find("ImageCropperCanvas/CancelButton"));
        EXPECT_FALSE(banner.isVisible()) << "a cancelled crop leaves it hidden";

        // Undoes the hiding left by the cancelled crop, so that the last check really tests the
        // close.
        banner.Show();
        ASSERT_TRUE(Close(root));
        Frames(2);
        EXPECT_FALSE(banner.isVisible()) << "closed";
    }
}

// Every colour button writes all four components of the picked colour into its own field only.
TEST_F(NodeDialogPickersTest, EachColourButtonStoresThePickedColourInItsOwnField)
{
    using Field = std::function<Color(const NodeRecord &)>;
    // These three turn a pointer to a colour member into a function that reads it from a
    // NodeRecord. std::get throws when the record holds another kind, so a field may only be used
    // on records of its own case's kind.
    const auto person = [](Color Person::*f) -> Field {
        return [f](const NodeRecord &r) { return std::get<Person>(r).*f; };
    };
    const auto relation = [](Color Relation::*f) -> Field {
        return [f](const NodeRecord &r) { return std::get<Relation>(r).*f; };
    };
    const auto group = [](Color Group::*f) -> Field {
        return [f](const NodeRecord &r) { return std::get<Group>(r).*f; };
    };
    // Wraps a button's handler so that it can be called with just the dialog's root, which gives
    // the handlers of different dialog classes one signature for the table.
    const auto onPerson = [](void (PersonDialogController::*click)()) {
        return [click](GameObject *root) { (PersonDialogController::Of(root)->*click)(); };
    };
    struct Case
    {
        const char *name;
        NodeKind kind;
        const char *id;
        std::function<void(GameObject *)> click;
        Field field;
    };
    const auto link = [](void (LinkNodeDialog::*click)()) {
        return [click](GameObject *root) { (root->GetComponent<LinkNodeDialog>()->*click)(); };
    };
    // The same LinkNodeDialog handlers appear for relations and groups but must reach different
    // records: LineColor_OnClick colours a relation's line and a group's outline. The group area
    // handler is called on GroupDialogController, so it has a lambda of its own.
    const Case cases[] = {
        {"person back", NodeKind::Person, "p", onPerson(&PersonDialogController::BackColor_OnClick),
         person(&Person::BackColor)},
        {"person text", NodeKind::Person, "p", onPerson(&PersonDialogController::ForeColor_OnClick),
         person(&Person::ForeColor)},
        {"person frame", NodeKind::Person, "p", onPerson(&PersonDialogController::FrameColor_OnClick),
         person(&Person::FrameColor)},
        {"relation back", NodeKind::Relation, "r", link(&LinkNodeDialog::BackColor_OnClick),
         relation(&Relation::BackColor)},
        {"relation text", NodeKind::Relation, "r", link(&LinkNodeDialog::ForeColor_OnClick),
         relation(&Relation::ForeColor)},
        {"relation frame", NodeKind::Relation, "r", link(&LinkNodeDialog::FrameColor_OnClick),
         relation(&Relation::FrameColor)},
        {"relation line", NodeKind::Relation, "r", link(&LinkNodeDialog::LineColor_OnClick),
         relation(&Relation::LineColor)},
        {"group back", NodeKind::Group, "g", link(&LinkNodeDialog::BackColor_OnClick),
         group(&Group::BackColor)},
        {"group text", NodeKind::Group, "g", link(&LinkNodeDialog::ForeColor_OnClick),
         group(&Group::ForeColor)},
        {"group frame", NodeKind::Group, "g", link(&LinkNodeDialog::FrameColor_OnClick),
         group(&Group::FrameColor)},
        {"group area", NodeKind::Group, "g",
         [](GameObject *root) { root->GetComponent<GroupDialogController>()->GroupBackColor_OnClick(); },
         group(&Group::GroupBackColor)},
        {"group outline", NodeKind::Group, "g", link(&LinkNodeDialog::LineColor_OnClick),
         group(&Group::LineColor)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open(kNodes);
        GameObject *root = OpenNodeDialog(c.kind, c.id);
        ASSERT_TRUE(root);
        // Read after the dialog has opened and before its button is clicked, so that only the
        // picker can account for a difference.
        const NodeRecord before = Record(c.kind, c.id);
        c.click(root);
        auto *picker = ColorPickerController::Of(GameObject::FindWithTag(EditorTags::DialogColorPicker));
        ASSERT_TRUE(picker);
        Frames(1);
        // A clear colour: all four components zero, unlike every default.
        picker->ClearColor_OnClick();
        picker->Close_OnClick();
        Frames(1);
        EXPECT_TRUE(IsChanged(root));
        // The node dialog is still open here, so the colour has to be stored when the picker
        // closes, not when the dialog does.
        const NodeRecord after = Record(c.kind, c.id);
        EXPECT_EQ(c.field(after), Color::clear());
        for (const Case &other : cases) {
            // Keeps to fields of the same kind, as reading a group's field from a person's record
            // would throw. For "person back" this compares the text and frame colours, which must
            // be as they were.
            if (other.kind == c.kind && &other != &c) {
                EXPECT_EQ(other.field(after), other.field(before)) << other.name;
            }
        }
        ASSERT_TRUE(Close(root));
        Frames(2);
    }
}

// The chosen icon itself becomes the picture, at its own size, and counts as a change.
TEST_F(NodeDialogPickersTest, TheChosenIconBecomesThePictureUnresized)
{
    for (const auto &[kind, id] : kEachNode) {
        SCOPED_TRACE(id);
        Open(kNodes);
        GameObject *root = OpenNodeDialog(kind, id);
        ASSERT_TRUE(root);
        auto *person = PersonDialogController::Of(root);
        person ? person->MenuIcon_OnClick() : root->GetComponent<LinkNodeDialog>()->MenuIcon_OnClick();
        auto *picker = IconPickerController::Of(GameObject::FindWithTag("DialogIconPicker"));
        ASSERT_TRUE(picker);
        Frames(1);
        // The icons load over a number of frames; this gives them at most 600.
        for (int i = 0; i < 600 && picker->isLoading(); ++i)
            Frames(1);
        // Needs at least four icons in the picker, since the index counts from 0.
        GameObject *button = picker->_imageIcons.at(3);
        // Held by a pointer of its own, so the texture can still be compared after the choice has
        // been made.
        const TexturePtr icon = IconPickerController::TextureOf(button);
        ASSERT_TRUE(icon);
        picker->General_OnClick(button);
        Frames(1);
        EXPECT_TRUE(IsChanged(root));
        const NodeRecord after = Record(kind, id);
        // The three record types each have a Picture member, so one generic visitor serves
        // whichever kind the round is about.
        const TexturePtr picture = std::visit([](const auto &r) { return r.Picture; }, after);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), icon->width());
        // Guards the check above it: if the icon happened to have the size that pictures are
        // adjusted to, equal widths would not show that it was left unresized.
        EXPECT_NE(picture->width(), common()->config().AdjustImageSize());
        // Equal widths could still belong to another icon; the encoded bytes compare the pixels as
        // well.
        EXPECT_EQ(picture->EncodeToPNG(), icon->EncodeToPNG());
        ASSERT_TRUE(Close(root));
        Frames(2);
    }
}

// The shape chosen for the picture shows on the dialog's picture at once, with the dialog's rounder
// corners, and counts as no change of its own.
TEST_F(NodeDialogPickersTest, ThePictureTakesTheChosenShape)
{
    // Indexes 0 and 1 are both rectangles and differ only in their corners: 0 has the dialog's
    // roundness and 1 has none, which the loop checks apart.
    const std::pair<int, ShapeType> shapes[] = {{0, ShapeType::Rectangle}, {1, ShapeType::Rectangle},
                                                {2, ShapeType::Ellipse},   {3, ShapeType::Triangle},
                                                {4, ShapeType::Diamond},   {5, ShapeType::Pentagon},
                                                {6, ShapeType::Hexagon},   {7, ShapeType::Star}};
    for (const auto &[kind, id] : kEachNode) {
        SCOPED_TRACE(id);
        Open(kNodes);
        GameObject *root = OpenNodeDialog(kind, id);
        ASSERT_TRUE(root);
        auto *person = PersonDialogController::Of(root);
        // Null for a person dialog, so it is only followed where person is null.
        auto *link = root->GetComponent<LinkNodeDialog>();
        Dropdown *dropdown = person ? person->_imageType : link->_imageType;
        VectorShape *picture = person ? person->_imageButton : link->_imageButton;
        ASSERT_TRUE(dropdown && picture);
        for (const auto &[index, type] : shapes) {
            SCOPED_TRACE(index);
            dropdown->SetValue(index);
            Frames(1);
            EXPECT_EQ(picture->shapeType(), type);
            EXPECT_EQ(picture->roundness(), index == 1 ? 0 : NodeDialogHelper::kPictureRoundness);
            const NodeRecord after = Record(kind, id);
            // The record stores the dropdown's index and not the ShapeType. Otherwise 0 and 1,
            // both Rectangle, could not be told apart when the node is opened again.
            EXPECT_EQ(std::visit([](const auto &r) { return int(r.ImageType); }, after), index);
        }
        // The index 7 set last is already in the record, yet the dialog does not count as changed.
        EXPECT_FALSE(IsChanged(root));
        ASSERT_TRUE(Close(root));
        Frames(2);
    }
}

} // namespace
