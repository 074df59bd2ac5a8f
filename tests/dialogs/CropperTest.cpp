/*
 * Runs the image cropper from a picture, or a picked file, to the cut-out handed back. A helper
 * component on a host object opens the cropper dialog, its view holds the zoom and the selection
 * in picture pixels, and the OK button sends the selection to the helper's listener. Mouse and
 * touch input is fed to the engine in screen pixels, which the fixture works out from viewport
 * units. Opening waits for a frame to end, and reading a file happens on another thread, so the
 * tests step frames before they look.
 */
#include "DialogsFixture.h"

#include "dialogs/ImageCropperDialog.h"
#include "dialogs/ImageCropperHelper.h"
#include "dialogs/ImageCropperView.h"
#include "dialogs/LoadImageFile.h"
#include "dialogs/PicturePicker.h"
#include "platform/FileDialog.h"
#include "tests/pictures/PictureFixtures.h"
#include "ui/MessageHelper.h"

#include <QFile>
#include <QThread>

using namespace relmap;
using namespace relmap::test;

namespace {

class CropperTest : public DialogsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before a diagram can be opened. The host then plays
        // the node dialog that owns the helper.
        DialogsFixture::SetUp();
        Open(PersonsText(2));
        host = GameObject::Create("PersonEditCanvas");
    }
    void TearDown() override
    {
        // The waiting file dialog is static state whose callbacks may hold references to a test's
        // locals, so it is ended before the scene is taken down.
        FileDialog::Cancel();
        DialogsFixture::TearDown();
    }
    GameObject *host = nullptr;

    static TexturePtr picture(int w, int h) { return Texture2D::FromImage(CornerMarked(w, h)); }
    GameObject *cropper() { return GameObject::FindWithTag(ImageCropperDialog::kTag); }
    ImageCropperView *view() { return ImageCropperDialog::ViewOf(cropper()); }
    GameObject *at(const char *path) { return cropper()->Find(QString::fromLatin1(path)); }
    // Screen pixels (y up) of a point in the viewport's units.
    QPointF screenOf(QPointF local)
    {
        // The rectangle is measured from the top of the screen while input counts from the bottom,
        // so the centre is flipped before the offset is added. On a screen 1920 high with the
        // centre at 800, a local y of 100 becomes 1920 - 800 + 100 = 1220. Offsets are added one
        // to one, as a viewport unit equals a pixel here.
        const QRectF r = *view()->gameObject()->screenRect();
        return {r.center().x() + local.x(), engine.screenSize().height() - r.center().y() + local.y()};
    }
    void Drag(QPointF from, QPointF to)
    {
        engine.input().MouseDown(0, from);
        engine.Step();
        // Ten moves with a frame after each let the view follow a gradual drag; the tenth lands
        // exactly on the end point, so the release adds no further movement.
        for (int i = 1; i <= 10; ++i) {
            engine.input().MouseMove(from + (to - from) * (i / 10.0));
            engine.Step();
        }
        engine.input().MouseUp(0, to);
        engine.Step();
    }
    // Frames with short real pauses: the picture is read on another thread.
    void WaitFor(const std::function<bool()> &done)
    {
        // Gives up after 1000 rounds, at least five seconds of sleeping, and returns without
        // failing. Callers therefore check the condition again themselves.
        for (int i = 0; i < 1000 && !done(); ++i) {
            QThread::msleep(5);
            Frames(1);
        }
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        // The file is closed when f goes out of scope, so the bytes are on disk before the caller
        // hands the path on.
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
};

TEST_F(CropperTest, OkHandsTheSelectionAtItsPixelSizeToTheLatestListenerOnly)
{
    auto *helper = host->AddComponent<ImageCropperHelper>();
    std::vector<QSize> first, second;
    helper->OnLoadedImage.Listen([&](const TexturePtr &t) { first.push_back({t->width(), t->height()}); });
    helper->OnLoadedImage.Listen([&](const TexturePtr &t) { second.push_back({t->width(), t->height()}); });
    // The largest centred square in 1024 x 768 is 768 wide and starts at (1024 - 768) / 2 = 128,
    // the cut expected below.
    helper->Crop(picture(1024, 768), 1, 1);
    EXPECT_FALSE(cropper()); // opened when the frame ends
    Frames(2);
    ASSERT_TRUE(cropper());
    EXPECT_EQ(view()->CutRect(), QRect(128, 0, 768, 768));

    // A second crop while the cropper shows changes nothing.
    helper->Crop(picture(100, 300), 1, 1);
    Frames(2);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag(ImageCropperDialog::kTag).size(), 1u);
    EXPECT_EQ(view()->CutRect(), QRect(128, 0, 768, 768));

    TapObject(at("ImageCropperCanvas/OkButton"));
    EXPECT_FALSE(cropper());
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<QSize>{QSize(768, 768)});
    // After OK the helper lets go of the source picture, which also leaves it ready for another
    // crop.
    EXPECT_FALSE(helper->_originalImage);
}

TEST_F(CropperTest, CancelAndClosingTheDialogDeliverNothing)
{
    auto *helper = host->AddComponent<ImageCropperHelper>();
    int delivered = 0;
    helper->OnLoadedImage.Listen([&](const TexturePtr &) { ++delivered; });
    helper->Crop(picture(640, 480), 1, 0.5);
    Frames(2);
    TapObject(at("ImageCropperCanvas/CancelButton"));
    EXPECT_FALSE(cropper());
    EXPECT_FALSE(helper->_originalImage);

    // The same helper is used again, which shows that cancelling leaves it able to open a new
    // cropper.
    helper->Crop(picture(640, 480), 1, 0.5);
    Frames(2);
    ASSERT_TRUE(cropper());
    host->Destroy(); // the node dialog closes under the cropper
    Frames(2);
    EXPECT_FALSE(cropper());
    EXPECT_EQ(delivered, 0);
}

TEST_F(CropperTest, DragsResizeAndMoveTheSelectionAndTheWheelAndFingersZoom)
{
    auto *helper = host->AddComponent<ImageCropperHelper>();
    helper->Crop(picture(1000, 1000), 1, 1);
    Frames(2);
    ImageCropperView *v = view();
    ASSERT_TRUE(v);
    // Viewport units per picture pixel at the zoom the cropper opens with. Later expectations are
    // worked out from it, so they hold for whatever viewport size the screen gives.
    const double fit = v->view().scale;
    // The bottom-right corner pulled in by 200 viewport units: 200 / scale pixels fewer a side.
    const QPointF corner = CropGeometry::ToViewport(v->view(), v->selection().bottomRight());
    // With y upwards, (-200, 200) is left and up, towards the middle. At a scale of 0.8, for
    // instance, 200 units are 250 pixels and the selection shrinks from 1000 to 750. The 1:1 ratio
    // makes the height follow.
    Drag(screenOf(corner), screenOf(corner + QPointF(-200, 200)));
    EXPECT_NEAR(v->selection().width(), 1000 - 200 / fit, 1);
    EXPECT_EQ(v->selection().width(), v->selection().height());
    // The inside dragged right: moved, not resized.
    const QRectF before = v->selection();
    // The drag starts inside the selection, away from its corners, so it moves the frame: 100
    // units to the right are 100 / fit picture pixels.
    Drag(screenOf(QPointF(-100, 100)), screenOf(QPointF(0, 100)));
    EXPECT_NEAR(v->selection().left(), before.left() + 100 / fit, 1);
    EXPECT_DOUBLE_EQ(v->selection().width(), before.width());

    // The wheel zooms the picture, not the diagram under the cropper.
    const float diagramZoom = common()->config().DisplayScale;
    // The pointer is put over the viewport first, so the wheel is meant for the cropper. Two wheel
    // steps multiply the zoom by 1.2 twice, which is 1.44.
    engine.input().MouseMove(screenOf({0, 0}));
    engine.input().Scroll({0, 2});
    Frames(1);
    EXPECT_NEAR(v->view().scale, fit * 1.44, 1e-9);
    EXPECT_EQ(common()->config().DisplayScale, diagramZoom);

    // Two fingers spread to twice their distance: twice the zoom, and the selection stays.
    const QRectF held = v->selection();
    const double scale = v->view().scale;
    engine.input().TouchDown(0, screenOf({-100, 0}));
    engine.input().TouchDown(1, screenOf({100, 0}));
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        // The fingers start 200 units apart and end 400 apart after five moves of 20 each, evenly
        // about the centre.
        engine.input().TouchMove(0, screenOf({-100 - 20.0 * i, 0}));
        engine.input().TouchMove(1, screenOf({100 + 20.0 * i, 0}));
        Frames(1);
    }
    engine.input().TouchUp(0, screenOf({-200, 0}));
    engine.input().TouchUp(1, screenOf({200, 0}));
    Frames(2);
    // The zoom doubles from the wheel's value unless the limit of kMaxZoom times the opening scale
    // is reached first, so the smaller of the two is expected.
    EXPECT_NEAR(v->view().scale, std::min(scale * 2, fit * ImageCropperView::kMaxZoom), 1e-6);
    EXPECT_EQ(v->selection(), held);
    EXPECT_EQ(common()->config().DisplayScale, diagramZoom);
}

TEST_F(CropperTest, PickedFileIsReadOffTheMainThreadAndCroppedOrRefusedWithAMessage)
{
    std::vector<QSize> got;
    int picked = 0;
    PicturePicker::ForNode(host, 128, [&](const TexturePtr &t) { got.push_back({t->width(), t->height()}); },
                           [&] { ++picked; });
    ASSERT_TRUE(FileDialog::IsWaiting());
    EXPECT_TRUE(FileDialog::Waiting().filters.contains("*.jpg"));
    FileDialog::Answer(write("photo.jpg", WithExifOrientation(Encoded(CornerMarked(2000, 1500), "jpeg"), 6)));
    EXPECT_TRUE(GameObject::FindWithTag("DialogPictureLoading")); // busy until the picture is read
    WaitFor([&] { return cropper() != nullptr; });
    ASSERT_TRUE(cropper());
    EXPECT_FALSE(GameObject::FindWithTag("DialogPictureLoading"));
    EXPECT_EQ(picked, 1);
    // Read at 1024 x 768 and turned upright: 768 x 1024, so the square is 768 wide.
    EXPECT_EQ(view()->CutRect(), QRect(0, 128, 768, 768));
    // The selection is 768 square, but the caller asked for 128, so the picture handed back is
    // scaled down to that size.
    TapObject(at("ImageCropperCanvas/OkButton"));
    EXPECT_EQ(got, std::vector<QSize>{QSize(128, 128)});

    // An unreadable file: a message, no cropper, nothing handed back.
    PicturePicker::ForNode(host, 128, [&](const TexturePtr &t) { got.push_back({t->width(), t->height()}); });
    // Keeping the first 300 bytes leaves a file that starts as a JPEG but cannot be decoded, which
    // takes the failure path after the read.
    FileDialog::Answer(write("cut.jpg", Encoded(CornerMarked(200, 200), "jpeg").left(300)));
    WaitFor([] { return MessageHelper::IsMsgCanvasOn(); });
    EXPECT_TRUE(MessageHelper::IsMsgCanvasOn());
    // A few more frames give a cropper the chance to appear, so that its absence means something.
    Frames(3);
    EXPECT_FALSE(cropper());
    EXPECT_EQ(got.size(), 1u);

    // A cancelled file dialog: nothing at all.
    PicturePicker::ForNode(host, 128, [&](const TexturePtr &t) { got.push_back({t->width(), t->height()}); });
    FileDialog::Cancel();
    Frames(3);
    EXPECT_FALSE(GameObject::FindWithTag("DialogPictureLoading"));
    EXPECT_FALSE(cropper());
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(picked, 1);
}

} // namespace
