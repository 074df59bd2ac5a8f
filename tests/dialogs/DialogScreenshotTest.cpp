/*
 * Opens the editor's dialogs one after another in a real scene, saves a picture of each and fails
 * when a dialog's card reaches past the screen. Each test loads a diagram text through the
 * fixture's Open, drives the controllers directly or through their buttons, and calls Shoot, which
 * steps the engine, renders and measures. Every test runs once for each Screen value listed at the
 * end, so layout is checked for two sizes and two languages. Dialogs are found by tag, so one must
 * be gone before another with the same tag is opened.
 */
#include "DialogsFixture.h"

#include "dialogs/BackgroundDialogController.h"
#include "dialogs/BackgroundOtherDialogController.h"
#include "dialogs/BuiltInBackgrounds.h"
#include "dialogs/ColorPickerController.h"
#include "dialogs/ConfigDiagramDialogController.h"
#include "dialogs/DiagramSettingsMath.h"
#include "dialogs/DialogLook.h"
#include "dialogs/HelpDiagramController.h"
#include "dialogs/IconPickerController.h"
#include "dialogs/ImageCropperDialog.h"
#include "dialogs/ImageCropperHelper.h"
#include "dialogs/LinkNodeDialogs.h"
#include "dialogs/PersonDialogController.h"
#include "dialogs/PersonListView.h"
#include "dialogs/PersonsListViewController.h"
#include "editor/DiagramEdits.h"
#include "editor/EditorTags.h"
#include "editor/NodeController.h"
#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "platform/Localization.h"
#include "ui/MessageHelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>

using namespace relmap;
using namespace relmap::test;

namespace {

struct Screen
{
    QSize size;
    SystemLanguage language;
};

// DialogsFixture derives from plain ::testing::Test, so the parameter interface is mixed in here;
// TEST_P and GetParam need it.
class DialogScreenshotTest : public DialogsFixture, public ::testing::WithParamInterface<Screen>
{
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        ASSERT_TRUE(Localization::Install(GetParam().language));
        // The fixture creates its engine at 1080 x 1920. The size is replaced here, before a test
        // calls Open, so the scene is loaded at the size under test.
        engine.SetScreenSize(GetParam().size);
    }
    void TearDown() override
    {
        Localization::Uninstall();
        DialogsFixture::TearDown();
    }

    // Saves the screen as dialogs-NAME-WxH-LANG.png in the working folder and checks that the
    // dialog's card lies on the screen.
    void Shoot(const QString &name, const QString &tag, const char *card)
    {
        // These two frames let callers change a dialog and shoot at once: the filter text of the
        // person list, for example, is set with no step of its own.
        Frames(2);
        const QSize screen = GetParam().size;
        const QImage shot = engine.RenderToImage();
        // A failed ASSERT leaves only this helper, not the test that called it, so the later
        // dialogs are still tried.
        ASSERT_EQ(shot.size(), screen);
        const QString language = GetParam().language == SystemLanguage::Japanese ? "ja" : "en";
        // With name "color" on the smaller Japanese screen the file is
        // dialogs-color-720x1280-ja.png. Size and language in the name keep the parameter runs
        // from overwriting each other's pictures.
        EXPECT_TRUE(shot.save(QDir::current().filePath(QString("dialogs-%1-%2x%3-%4.png")
                                                           .arg(name)
                                                           .arg(screen.width())
                                                           .arg(screen.height())
                                                           .arg(language))));
        GameObject *dialog = GameObject::FindWithTag(tag);
        ASSERT_TRUE(dialog) << tag.toStdString();
        // The card may be a path such as "MsgBox/Box". It must exist below the tagged object and
        // have a screen rect, as both results are dereferenced directly.
        const QRectF r = *dialog->Find(QString::fromLatin1(card))->screenRect();
        // Touching the edge is allowed. QRectF::right() is left plus width, so a card from 0 to
        // 720 on a 720 wide screen passes and one ending at 720.5 fails.
        EXPECT_GE(r.left(), 0) << name.toStdString();
        EXPECT_GE(r.top(), 0) << name.toStdString();
        EXPECT_LE(r.right(), screen.width()) << name.toStdString();
        EXPECT_LE(r.bottom(), screen.height()) << name.toStdString();
    }
};

TEST_P(DialogScreenshotTest, EveryDialogFitsTheScreen)
{
    Open(PersonsText(6));

    ColorPickerController *color = ColorPickerController::Open(*common(), {0.93f, 0.36f, 0.4f, 0.5f}, {});
    Frames(1);
    color->gameObject()->Find("ColorPalette")->GetComponent<Dropdown>()->SetValue(3);
    Shoot("color", EditorTags::DialogColorPicker, "ColorPickerCanvas");
    color->Close_OnClick();

    IconPickerController *icons = IconPickerController::Open(*common(), {});
    // A single step before the shot, so that the picture is taken early, while icons may still be
    // loading; Shoot adds two more.
    engine.Step();
    Shoot("icons-loading", "DialogIconPicker", "IconPickerCanvas");
    // The wait ends as soon as loading does; the limit of 600 steps keeps a load that never
    // finishes from hanging the test.
    for (int i = 0; i < 600 && icons->isLoading(); ++i)
        engine.Step();
    Shoot("icons", "DialogIconPicker", "IconPickerCanvas");
    icons->Close_OnClick();

    common()->OpenHelpDialog();
    Frames(1);
    Shoot("help1", EditorTags::DialogHelp, "HelpCanvas");
    auto *help = GameObject::FindWithTag(EditorTags::DialogHelp)->GetComponent<HelpDiagramController>();
    // Every page's text fits its box in this language.
    for (int page = 0; page < int(HelpDiagramController::Pages().size()); ++page) {
        // The text is measured right after the page is set, without a picture, so all pages are
        // checked at little cost. A failure prints the page index, which counts from 0.
        help->ShowPage(page);
        EXPECT_LE(help->_body->preferredHeight(), help->_body->gameObject()->size().height()) << page;
    }
    // Index 4 is the fifth page, hence the picture name "help5".
    help->ShowPage(4);
    Shoot("help5", EditorTags::DialogHelp, "HelpCanvas");
    help->Close_OnClick();

    // The list is built here on a bare layer and card instead of through a node dialog. Shoot
    // looks the layer up by this same string, so the two must stay equal.
    GameObject *layer = DialogLook::Layer("DialogPersonList", DialogLook::kDialogOrder);
    GameObject *card = DialogLook::Card("PersonListCanvas", layer, {1000, 1400}, {0, 80});
    PersonsListViewController *list = PersonListView::Build(card, {920, 1160}, {0, 0});
    const char *names[] = {"山田 太郎",    "Anna Carter",
                           "鈴木 花子",    "佐藤 健",
                           "Ben Carter",   "高橋 美咲",
                           "Chloé Martin", "伊藤 さくら",
                           "渡辺 翔",      "とても長い名前の人物の名前はここで省略されます"};
    std::vector<PersonListModel::Entry> persons;
    // Forty persons from ten names: the first ten keep the bare name, later ones get their index.
    // For i = 12 the ID is "p12" and the name is names[2] followed by " 12".
    for (int i = 0; i < 40; ++i)
        persons.push_back({QString("p%1").arg(i),
                           QString::fromUtf8(names[i % 10]) + (i >= 10 ? QString(" %1").arg(i) : "")});
    // "p9" is the person with the overlong name, so that row is among the ones passed here.
    list->UpdateListView(persons, {"p0", "p2", "p9"});
    list->SetArrowsShown(true);
    list->SetArrow("p2", ArrowType::BothArrow);
    Shoot("persons", "DialogPersonList", "PersonListCanvas");
    // Names with "Carter" stand at indexes 1 and 4 of the ten, so 8 of the 40 persons have one.
    // The text is typed in lower case on purpose of differing from them.
    card->Find("PersonList/Filter")->GetComponent<TextInput>()->SetText("carter");
    list->SetArrowsShown(false);
    Shoot("persons-filtered", "DialogPersonList", "PersonListCanvas");
}

TEST_P(DialogScreenshotTest, CropperFitsTheScreen)
{
    Open(PersonsText(2));
    GameObject *host = GameObject::Create("PersonEditCanvas");
    auto *cropper = host->AddComponent<ImageCropperHelper>();
    // A gradient makes position and scale visible in the picture. The channels stay within 0 to
    // 255: at the far corner (1023, 767) red is 40 + 170 = 210, green 90 + 95 = 185 and blue 200 -
    // 127 = 73.
    QImage photo(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(40 + x / 6, 90 + y / 8, 200 - x / 8));
    cropper->Crop(Texture2D::FromImage(photo), 1, 1);
    Frames(1);
    Shoot("cropper", ImageCropperDialog::kTag, "ImageCropperCanvas");
    cropper->Crop(nullptr, 1, 1);
    // The first host is destroyed and a frame run before the second cropper opens, because both
    // are looked up by the same tag.
    host->Destroy();
    Frames(1);
    GameObject *background = GameObject::Create("BackgroundCanvas");
    // scaled() ignores the aspect ratio by default, so the landscape photo is stretched to exactly
    // 600 x 1100. This covers a tall picture with a 1 to 0.5 cut-out, after the square one above.
    background->AddComponent<ImageCropperHelper>()->Crop(Texture2D::FromImage(photo.scaled(600, 1100)), 1, 0.5);
    Frames(1);
    Shoot("cropper-background", ImageCropperDialog::kTag, "ImageCropperCanvas");
}

TEST_P(DialogScreenshotTest, TheNodeMenusFitTheScreen)
{
    Open(PersonsText(6));
    Shoot("menu", EditorTags::MainMenu, "NodeMenu");
    GameObject *tile = engine.FindByPath("Canvas/MainMenu/NodeMenu/MenuPersonNew");
    tile->GetComponent<Button>()->Click();
    Frames(1);
    Shoot("node", EditorTags::DialogEditPerson, "PersonEditCanvas");
    auto *dialog = PersonDialogController::Of(GameObject::FindWithTag(EditorTags::DialogEditPerson));
    // An empty name on a dialog marked as changed makes closing bring up the message box. The
    // dialog stays open behind it and is used again below.
    dialog->_name->SetText("");
    dialog->_isChanged = true;
    dialog->Close_OnClick();
    Shoot("node-name-required", "MsgCanvas", "MsgBox/Box");
    MessageHelper::SetMsgCanvasOn(false);
    dialog->_name->SetText("山田 花子 Hanako");
    dialog->Close_OnClick();
    Frames(2);
    // The diagram starts with six persons, p0 to p5; the one just made is taken from the end of
    // the list.
    GameObject *person = common()->GetPersonObjects().back();
    // The selection is cleared first so that the new person is the only selected node when the
    // menu is shot.
    common()->ClearAllObjectsSelect();
    person->GetComponent<NodeController>()->isSelected = true;
    Frames(2);
    Shoot("node-selected", EditorTags::MainMenu, "NodeMenu");
    // The delete button sits on the person's own canvas. The confirmation is only shot, not
    // answered, so this has to stay the last step.
    person->Find("PersonCanvas/MenuDelete")->GetComponent<Button>()->Click();
    Shoot("node-delete", "MsgCanvas", "MsgBox/Box");
}

TEST_P(DialogScreenshotTest, SettingsBackgroundsAndDiagramsOnThem)
{
    QFile tree(RELMAP_TEST_DATA "/../../lines/data/family-tree.json");
    ASSERT_TRUE(tree.open(QIODevice::ReadOnly));
    Open(QString::fromUtf8(tree.readAll()));
    auto *settings = ConfigDiagramDialogController::Of(common()->OpenConfigDiagramDialog());
    Frames(1);
    Shoot("settings", EditorTags::DialogConfigDiagram, "ConfigDiagramCanvas");
    // 0 is the end of the scroll, so this second picture shows the lower part of the settings.
    settings->gameObject()->Find("ScrollView")->GetComponent<ScrollView>()->SetVerticalNormalizedPosition(0);
    Shoot("settings-tree", EditorTags::DialogConfigDiagram, "ConfigDiagramCanvas");
    settings->Close_OnClick();

    auto *background = BackgroundDialogController::Of(common()->OpenBackgroundDialog());
    Frames(1);
    Shoot("background-empty", EditorTags::DialogBackground, "BackgroundCanvas");
    background->OtherImage_OnClick();
    auto *chooser =
        BackgroundOtherDialogController::Of(GameObject::FindWithTag(EditorTags::DialogBackgroundOther));
    ASSERT_TRUE(chooser);
    engine.Step();
    Shoot("chooser-loading", EditorTags::DialogBackgroundOther, "BackgroundOtherCanvas");
    for (int i = 0; i < 600 && chooser->isLoading(); ++i)
        engine.Step();
    Shoot("chooser", EditorTags::DialogBackgroundOther, "BackgroundOtherCanvas");
    // The sheet's object is handed to the click handler directly. The next shot is of the
    // background dialog, which receives the choice.
    chooser->Image_OnClick(chooser->gameObject()->Find("Sheets/ImageSheetCorkboard"));
    Shoot("background-picture", EditorTags::DialogBackground, "BackgroundCanvas");
    background->Close_OnClick();

    // The diagram on a few backgrounds, each chosen as the chooser would.
    const QString language = GetParam().language == SystemLanguage::Japanese ? "ja" : "en";
    const struct
    {
        const char *resource;
        Color color;
        float alpha;
    } looks[] = {{"Background/BackgroundSheetCorkboard", Color::white(), 1},
                 {"Background/BackgroundParticleGingham", Color::white(), 1},
                 {"Background/BackgroundParticleWaves", {0.2f, 0.45f, 0.8f, 1}, 0.8f},
                 {"Background/BackgroundSheetNight", Color::white(), 1}};
    for (const auto &look : looks) {
        // This is a copy, read again for each look; nothing changes in the diagram until the whole
        // of it goes through ChangeSettings.
        Config c = common()->config();
        c.Background = BuiltInBackgrounds::Load(look.resource);
        ASSERT_TRUE(c.Background) << look.resource;
        // The canvas size and the repeat flag are derived together from the current canvas, the
        // picture's pixel size and whether it is a particle, so all three results are taken over.
        const auto canvas = DiagramSettingsMath::CanvasForPicture(
            c.CanvasSizeWidth, c.CanvasSizeHeight, {c.Background->width(), c.Background->height()},
            BuiltInBackgrounds::IsParticle(look.resource));
        c.CanvasSizeWidth = canvas.width;
        c.CanvasSizeHeight = canvas.height;
        c.IsRepeat = canvas.isRepeat;
        c.BackColor = look.color;
        c.BackgroundAlpha = look.alpha;
        // The title doubles as the picture's name: "Background/BackgroundSheetCorkboard" gives
        // "BackgroundSheetCorkboard" after the slash and then "SheetCorkboard".
        c.Title = QString::fromLatin1(look.resource).section('/', 1).remove("Background");
        common()->edits().ChangeSettings(c, common()->edits().entryInfo());
        Frames(5);
        const QSize screen = GetParam().size;
        EXPECT_TRUE(engine.RenderToImage().save(QDir::current().filePath(
            QString("dialogs-canvas-%1-%2x%3-%4.png").arg(c.Title).arg(screen.width()).arg(screen.height()).arg(language))));
    }
}

// A family tree with a photo, a spouse and parents, a relation with per-person arrows and a group.
QString NodeDialogsDiagram()
{
    QImage photo(256, 256, QImage::Format_RGB32);
    photo.fill(QColor(70, 130, 190));
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // photo is saved below.
    QPainter(&photo).fillRect(64, 40, 128, 216, QColor(240, 200, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    // The photo fills %1 first; then each "ObjectScale" key gets colour and frame keys put in
    // front of it. All five persons, the relation and the group have that key, and Config does
    // not, so exactly the nodes are extended. Base64 text contains neither quotes nor percent
    // signs, so the photo can't disturb either step.
    return QStringLiteral(R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64,"Mode":1},
 "Persons":[
  {"ID":"a","Name":"山田 太郎","Nickname":"たろう","Memo":"1950年 東京生まれ。\nBorn in Tokyo.",
   "PictureBase64":"%1","ObjectScale":1.2,"x":-300,"y":500,"SpouseID":"b"},
  {"ID":"b","Name":"Hanako Yamada","ObjectScale":1,"x":0,"y":500,"SpouseID":"a"},
  {"ID":"c","Name":"山田 一郎","ObjectScale":1,"x":-300,"y":150,"FatherID":"a","MotherID":"b"},
  {"ID":"d","Name":"","ObjectScale":1,"x":0,"y":150},
  {"ID":"e","Name":"Chloé Martin","ObjectScale":1,"x":300,"y":150}],
 "Relations":[
  {"ID":"r","Name":"幼なじみ","ObjectScale":1,"IsEachArrow":true,"ArrowType":2,"x":300,"y":500,
   "Persons":[{"PersonID":"c","ArrowType":1},{"PersonID":"e","ArrowType":3}]}],
 "Groups":[{"ID":"g","Name":"山田家","ObjectScale":1,"personIDs":["a","b","c"]}]})")
        .arg(QString::fromLatin1(png.toBase64()))
        .replace(
            QStringLiteral(R"("ObjectScale")"),
            QStringLiteral(
                R"("BackColor":{"r":1,"g":0.95,"b":0.85,"a":1},"ForeColor":{"r":0.1,"g":0.1,"b":0.2,"a":1},)"
                R"("FrameColor":{"r":0.5,"g":0.5,"b":0.5,"a":1},"LineColor":{"r":0.3,"g":0.4,"b":0.8,"a":1},)"
                R"("GroupBackColor":{"r":0.8,"g":0.9,"b":1,"a":0.5},"IsFrame":true,"ObjectScale")"));
}

// The dialog of each kind of node, as its edit button opens it: on the screen, and every control in
// its scroll view within reach (in view at the top or once scrolled to the end).
TEST_P(DialogScreenshotTest, TheNodeDialogsFitAndScrollToEveryControl)
{
    Open(NodeDialogsDiagram());
    struct Kind
    {
        const char *name;
        NodeKind kind;
        const char *id;
        QString tag;
        const char *card;
    };
    const Kind kinds[] = {
        {"person", NodeKind::Person, "a", EditorTags::DialogEditPerson, "PersonEditCanvas"},
        {"relation", NodeKind::Relation, "r", EditorTags::DialogEditRelation, "RelationEditCanvas"},
        {"group", NodeKind::Group, "g", EditorTags::DialogEditGroup, "GroupEditCanvas"},
    };
    for (const Kind &k : kinds) {
        // Adds the kind to each failure message below, including those raised inside Shoot.
        SCOPED_TRACE(k.name);
        GameObject *root = OpenNodeDialog(k.kind, k.id);
        ASSERT_TRUE(root);
        GameObject *card = root->Find(QString::fromLatin1(k.card));
        auto *scroll = card->Find("ScrollView")->GetComponent<ScrollView>();
        const QRectF viewport = *scroll->viewport()->screenRect();
        // The controls of the scroll view, where they are before it scrolls (screen rects, y down).
        std::vector<std::pair<GameObject *, QRectF>> controls;
        // A std::function, because the lambda calls itself by name. An inactive object is skipped
        // with its whole subtree, and parents are recorded before their children.
        std::function<void(GameObject *)> collect = [&](GameObject *o) {
            if (!o->activeInHierarchy())
                return;
            if ((o->GetComponent<TextInput>() || o->GetComponent<Dropdown>() || o->GetComponent<Slider>() ||
                 o->GetComponent<Toggle>() || o->GetComponent<Button>()) &&
                o->screenRect())
                controls.emplace_back(o, *o->screenRect());
            for (int i = 0; i < o->childCount(); ++i)
                collect(o->child(i));
        };
        collect(scroll->content());
        // Without controls the loop below would pass without checking anything, and back() on an
        // empty vector is undefined.
        ASSERT_FALSE(controls.empty());
        Shoot(k.name, k.tag, k.card);
        const qreal shift = scroll->maxOffset().y();
        // The rects were recorded before this call, since the check below starts from the
        // unscrolled positions.
        scroll->SetVerticalNormalizedPosition(0);
        Shoot(QString::fromLatin1(k.name) + "-end", k.tag, k.card);
        for (const auto &[control, atTop] : controls) {
            // Scrolled by o (0 to the end), the control spans its top - o to its bottom - o, y down.
            const qreal least = std::max<qreal>(0, atTop.bottom() - viewport.bottom());
            // With a viewport from 200 to 1000 and a shift of 500, a control at 1300 to 1380 needs
            // an offset between 380 and min(500, 1100) = 500, so it can be reached. One at 1520 to
            // 1600 would need 600 and fails.
            const qreal most = std::min<qreal>(shift, atTop.top() - viewport.top());
            // A control taller than the viewport fails too, as no offset shows both its edges. The
            // half unit absorbs rounding.
            EXPECT_LE(least, most + 0.5)
                << control->name().toStdString() << " at " << atTop.top() << ".." << atTop.bottom() << " in "
                << viewport.top() << ".." << viewport.bottom() << ", scrolled by " << shift;
        }
        // What the scroll shows at its end is what the offset says: the last control in view.
        EXPECT_TRUE(viewport.contains(*controls.back().first->screenRect()))
            << controls.back().first->name().toStdString();
        // Relation and group dialogs share the LinkNodeDialog component, while the person dialog
        // has its own controller.
        if (k.kind == NodeKind::Person)
            PersonDialogController::Of(root)->Close_OnClick();
        else
            root->GetComponent<LinkNodeDialog>()->Close_OnClick();
        Frames(2);
        // The dialog must be gone before the next kind opens its own, so the test stops here if it
        // isn't.
        ASSERT_FALSE(GameObject::FindWithTag(k.tag));
    }
}

// Four screens and five tests make 20 runs. Both sizes have the same 9:16 shape, so they differ in
// scale and not in proportion.
INSTANTIATE_TEST_SUITE_P(Screens, DialogScreenshotTest,
                         ::testing::Values(Screen{{1080, 1920}, SystemLanguage::English},
                                           Screen{{1080, 1920}, SystemLanguage::Japanese},
                                           Screen{{720, 1280}, SystemLanguage::English},
                                           Screen{{720, 1280}, SystemLanguage::Japanese}));

} // namespace
