/*
 * Checks the built-in icon pictures by themselves, then the picker that loads them over several
 * frames and hands a chosen one to a callback. The fixture's callback appends to a list, which
 * lets a test tell apart no call, one call and who still owns the texture. Tests that need
 * pictures run frames until loading ends, and those that choose or close do so with taps on the
 * picker's own objects.
 */
#include "DialogsFixture.h"

#include "dialogs/BuiltInIcons.h"
#include "dialogs/IconPickerController.h"

#include <QSet>

using namespace relmap;
using namespace relmap::test;

namespace {

class IconPickerTest : public DialogsFixture
{
protected:
    // Holds a shared reference to what the picker handed over. A call with a null icon would also
    // add an entry, so an empty list means the callback never ran.
    std::vector<TexturePtr> chosen;

    IconPickerController *OpenPicker()
    {
        Open(PersonsText(1));
        return IconPickerController::Open(*common(),
                                          [this](const TexturePtr &icon) { chosen.push_back(icon); });
    }
    // The suffix completes the button's name: "Cat" looks for "Icons/ButtonCat".
    GameObject *ButtonOf(IconPickerController *picker, const QString &suffix)
    {
        return picker->gameObject()->Find("Icons/Button" + suffix);
    }
};

TEST(BuiltInIcons, EveryIconIsA256PictureOfItsOwn)
{
    const QStringList &suffixes = BuiltInIcons::Suffixes();
    EXPECT_GE(suffixes.size(), 60);
    // A set drops repeats, so equal sizes mean that no suffix occurs twice.
    EXPECT_EQ(QSet<QString>(suffixes.begin(), suffixes.end()).size(), suffixes.size());
    QSet<QByteArray> pictures;
    for (const QString &suffix : suffixes) {
        EXPECT_FALSE(suffix.contains("Button")) << suffix.toStdString();
        QString error;
        const TexturePtr icon = BuiltInIcons::Load(BuiltInIcons::ResourceName(suffix), &error);
        ASSERT_TRUE(icon) << error.toStdString();
        EXPECT_EQ(icon->width(), BuiltInIcons::kSize);
        EXPECT_EQ(icon->height(), BuiltInIcons::kSize);
        // A drawn picture on a clear ground, not an empty or a filled square.
        int opaque = 0;
        // Every fourth pixel in both directions gives 64 x 64 = 4096 samples of a 256 picture.
        // More than 409 of them, about a tenth, must be over half opaque.
        for (int y = 0; y < icon->height(); y += 4)
            for (int x = 0; x < icon->width(); x += 4)
                opaque += icon->image().pixelColor(x, y).alpha() > 128;
        EXPECT_GT(opaque, 64 * 64 / 10) << suffix.toStdString();
        EXPECT_EQ(icon->image().pixelColor(0, 0).alpha(), 0) << suffix.toStdString();
        // The encoded bytes stand for the picture, so two suffixes with the same drawing would
        // leave the set smaller than the list.
        pictures.insert(icon->EncodeToPNG());
    }
    EXPECT_EQ(pictures.size(), suffixes.size());
    EXPECT_EQ(BuiltInIcons::ResourceNameOfButton("ButtonCat"), "ImageIcon/iconCat");
    EXPECT_FALSE(BuiltInIcons::Load("ImageIcon/iconNoSuchIcon"));
}

TEST_F(IconPickerTest, ShowsBusyWhileTheIconsLoad)
{
    IconPickerController *picker = OpenPicker();
    GameObject *loading = picker->gameObject()->Find("Loading");
    Frames(1);
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->activeSelf());
    // The buttons exist from the start, while their textures are still being loaded.
    EXPECT_EQ(picker->_imageIcons.size(), size_t(BuiltInIcons::Suffixes().size()));
    // The limit of 600 frames turns a load that never ends into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 600 && picker->isLoading(); ++i)
        Frames(1);
    EXPECT_FALSE(picker->isLoading());
    EXPECT_FALSE(loading->activeSelf());
    for (GameObject *button : picker->_imageIcons)
        EXPECT_TRUE(IconPickerController::TextureOf(button)) << button->name().toStdString();
}

TEST_F(IconPickerTest, AChosenIconIsACopyThatOutlivesThePicker)
{
    IconPickerController *picker = OpenPicker();
    // Decoding starts with the picker's first frame and is spread over frames by time: a slow machine
    // needs more of them.
    Frames(60);
    for (int i = 0; i < 600 && picker->isLoading(); ++i)
        Frames(1);
    ASSERT_FALSE(picker->isLoading());
    GameObject *cat = ButtonOf(picker, "Cat");
    const TexturePtr shown = IconPickerController::TextureOf(cat);
    ASSERT_TRUE(shown);
    // A deep copy of the pixels, so the comparison after closing does not depend on the picker's
    // texture.
    const QImage expected = shown->image().copy();
    TapObject(cat);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_NE(chosen[0], shown);
    Frames(2);
    EXPECT_EQ(GameObject::FindWithTag("DialogIconPicker"), nullptr);
    // The list is the sole owner: neither the picker nor its button keeps a reference to the
    // texture handed out.
    EXPECT_EQ(chosen[0].use_count(), 1);
    EXPECT_EQ(chosen[0]->image(), expected);
    EXPECT_EQ(chosen[0]->width(), 256);
}

TEST_F(IconPickerTest, ClosingHandsNothingBack)
{
    IconPickerController *picker = OpenPicker();
    Frames(60);
    // The icon picker is not among the dialogs that hold back saving and node editing.
    EXPECT_FALSE(common()->IsOpenedDialog());
    TapObject(picker->gameObject()->Find("CloseButton"));
    Frames(1);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(GameObject::FindWithTag("DialogIconPicker"), nullptr);
}

} // namespace
