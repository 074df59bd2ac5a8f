/*
 * Takes a person, a relation and a group dialog through the same course of picture picking and
 * checks after each stage whether the banner is visible. The fixture puts its own banner behind
 * the static pointer in GameController and writes a photo to answer the file dialog with. A pick
 * runs from the picture button through the file dialog to the cropper, and ends there with OK or
 * Cancel.
 */
#include "DialogsFixture.h"

#include "dialogs/ImageCropperDialog.h"
#include "dialogs/LinkNodeDialogs.h"
#include "dialogs/PersonDialogController.h"
#include "editor/EditorTags.h"
#include "editor/NodeController.h"
#include "engine/Button.h"
#include "platform/FileDialog.h"
#include "tests/pictures/PictureFixtures.h"
#include "ui/BannerView.h"
#include "ui/HouseAdServer.h"

#include <QFile>
#include <QThread>

using namespace relmap;
using namespace relmap::test;

namespace {

// The editor's banner through a node dialog's life: shown when it opens, hidden while a picture is
// picked and cropped, shown again with the cut-out, still hidden after a cancelled crop, hidden when the
// dialog closes.
class NodeDialogBannerTest : public DialogsFixture
{
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // The pointer is static while the banner is a member of the fixture. TearDown must clear
        // it, or it would point at a destroyed banner once the test is over.
        GameController::_bannerView = &banner;
        QFile f(dir.filePath("photo.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Encoded(CornerMarked(400, 300), "jpeg"));
        photo = f.fileName();
    }
    void TearDown() override
    {
        // A test that stops between the picture button and the answer would otherwise leave the
        // file dialog waiting for the next one.
        FileDialog::Cancel();
        GameController::_bannerView = nullptr;
        DialogsFixture::TearDown();
    }
    // Answers the file dialog the picture button opened and waits for the cropper.
    GameObject *Picked()
    {
        EXPECT_TRUE(FileDialog::IsWaiting());
        FileDialog::Answer(photo);
        // The cropper comes up some time after the answer, so this waits for up to 1000 rounds of
        // 5 ms and a frame, at least 5 seconds. After that the result is null, and the caller
        // asserts on it.
        for (int i = 0; i < 1000 && !GameObject::FindWithTag(ImageCropperDialog::kTag); ++i) {
            QThread::msleep(5);
            Frames(1);
        }
        return GameObject::FindWithTag(ImageCropperDialog::kTag);
    }

    std::shared_ptr<HouseAdServer> server = std::make_shared<HouseAdServer>();
    BannerView banner{server, QStringLiteral("house-banner-test"), {320, 150}, AdPosition::Bottom};
    QString photo;
};

TEST_F(NodeDialogBannerTest, ShownWithTheDialogHiddenForThePictureAndAtClose)
{
    struct Kind
    {
        const char *name;
        NodeKind kind;
        const char *id;
    };
    const Kind kinds[] = {{"person", NodeKind::Person, "p"}, {"relation", NodeKind::Relation, "r"},
                          {"group", NodeKind::Group, "g"}};
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        Open(R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64},
                 "Persons":[{"ID":"p","Name":"P","ObjectScale":1}],
                 "Relations":[{"ID":"r","Name":"R","ObjectScale":1,"y":300}],
                 "Groups":[{"ID":"g","Name":"G","ObjectScale":1,"personIDs":["p"]}]})");
        // Hidden by hand, so that a visible banner after opening can only be the dialog's doing.
        banner.Hide();
        common()->ClearAllObjectsSelect();
        common()->edits().nodeOf(k.kind, k.id)->GetComponent<NodeController>()->isSelected = true;
        common()->edits().BeginSession(QStringLiteral("edit"));
        GameObject *root = k.kind == NodeKind::Person     ? common()->OpenPersonDialog(false)
                           : k.kind == NodeKind::Relation ? common()->OpenRelationDialog(false)
                                                          : common()->OpenGroupDialog(false);
        ASSERT_TRUE(root);
        Frames(1);
        // Just one of person and link is set, and picking and closing choose their call by it.
        auto *person = k.kind == NodeKind::Person ? PersonDialogController::Of(root) : nullptr;
        auto *link = person ? nullptr : root->GetComponent<LinkNodeDialog>();
        const auto pick = [&] { person ? person->Image_OnClick() : link->Image_OnClick(); };
        EXPECT_TRUE(banner.isVisible()) << "opened";

        pick();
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

        // The cancelled crop left the banner hidden. Without showing it here, the last check would
        // pass even if closing did nothing to it.
        banner.Show();
        ASSERT_TRUE(person ? person->Close_OnClick() : link->Close_OnClick());
        Frames(2);
        EXPECT_FALSE(banner.isVisible()) << "closed";
    }
}

} // namespace
