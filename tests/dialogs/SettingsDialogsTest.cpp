/*
 * Drives the settings dialog, the background dialog and its chooser through their handlers and
 * controls, then reads the result back from the diagram's config, its records and the undo stack.
 * A test opens a diagram from JSON text, opens a dialog, changes controls, runs frames where a
 * control writes late, and closes it. Edits reach the config while the dialog is still open, yet a
 * whole session counts as one undo step, so several tests compare step counts after closing.
 * Removing family links and shrinking pictures are checked after the close. The built-in
 * background pictures are also tested by themselves, without a dialog.
 */
#include "DialogsFixture.h"

#include "dialogs/BackgroundDialogController.h"
#include "dialogs/BackgroundOtherDialogController.h"
#include "dialogs/BuiltInBackgrounds.h"
#include "dialogs/ConfigDiagramDialogController.h"
#include "editor/BackgroundController.h"
#include "editor/DiagramEdits.h"
#include "editor/EditorTags.h"
#include "editor/GameController.h"
#include "editor/GroupController.h"
#include "editor/PersonController.h"
#include "editor/RelationController.h"
#include "engine/Dropdown.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"

#include <QImage>

using namespace relmap;
using namespace relmap::test;

namespace {

// A plain one-colour picture, as the tests that use it look at its size or identity and not at its
// content.
TexturePtr Picture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(200, 120, 40));
    return Texture2D::FromImage(image);
}

// Two persons, a relation and a group; in family-tree mode p1 is p0's spouse and p2 their child.
QString FamilyText(int mode, const QString &config = {})
{
    // The extra config lands right after the last built-in key, so it must start with a comma. It
    // may repeat a key, such as CanvasSizeWidth, and the test on values outside the ranges relies
    // on the later one winning.
    return QStringLiteral(R"({"Config":{"Mode":%1,"CanvasSizeWidth":64,"CanvasSizeHeight":64,"ImageResolution":4,
        "DefaultTemplate":1,"TreeLineWidth":2%2},
      "Persons":[{"ID":"p0","Name":"Ann","ObjectScale":1,"SpouseID":"p1","x":-200,"y":300},
                 {"ID":"p1","Name":"Ben","ObjectScale":1,"SpouseID":"p0","x":200,"y":300},
                 {"ID":"p2","Name":"Cy","ObjectScale":1,"FatherID":"p1","MotherID":"p0","x":0,"y":-100}],
      "Relations":[{"ID":"r0","Name":"Friends","ObjectScale":1,"Persons":[{"PersonID":"p0"},{"PersonID":"p2"}]}],
      "Groups":[{"ID":"g0","Name":"Home","ObjectScale":1,"personIDs":["p0","p1"]}]})")
        .arg(mode)
        .arg(config);
}

class SettingsDialogTest : public DialogsFixture
{
protected:
    // Two frames pass before the controller is handed out, so tests meet a dialog that has
    // settled.
    ConfigDiagramDialogController *OpenDialog()
    {
        auto *dialog = ConfigDiagramDialogController::Of(common()->OpenConfigDiagramDialog());
        Frames(2);
        return dialog;
    }
    // The dialog must be gone from the scene afterwards, so its pointer is not to be used again; a
    // test that goes on calls OpenDialog for a new one.
    void Close(ConfigDiagramDialogController *dialog)
    {
        dialog->Close_OnClick();
        Frames(5);
        EXPECT_EQ(GameObject::FindWithTag(EditorTags::DialogConfigDiagram), nullptr);
    }
    // The text is set silently and the handler is then called by hand, so the result comes from
    // that handler alone. The caller must pass the handler that belongs to the input.
    static void Type(TextInput *input, const QString &text, const std::function<void()> &endEdit)
    {
        input->SetTextWithoutNotify(text);
        endEdit();
    }
    // This is a copy: changing it leaves the diagram alone until it is passed to ChangeRecord.
    Person PersonOf(const QString &id)
    {
        return common()->GetPersonObjectByID(id)->GetComponent<PersonController>()->person();
    }
    int Steps() { return common()->edits().stack().count(); }
};

// The opening the list hands over says whether the diagram is new; it is taken once, so loading the
// editor again without one opens nothing rather than the last diagram.
TEST_F(SettingsDialogTest, ANewDiagramOpensWithItsSettingsAndAnOpeningIsTakenOnce)
{
    // Both values run in one fixture, the new diagram last, so the dialog found in the second
    // round cannot be left over from the first.
    for (const bool isNew : {false, true}) {
        SCOPED_TRACE(isNew);
        Open(FamilyText(0), isNew);
        EXPECT_EQ(GameObject::FindWithTag(EditorTags::DialogConfigDiagram) != nullptr, isNew);
        // An empty ID means the opening has been used up.
        EXPECT_EQ(opener->Pending().diagramID, QString());
    }
    // The scene is loaded directly, without the fixture's Open, so no opening is waiting. The
    // editor must then come up without persons and with saving blocked.
    engine.LoadScene("Diagram");
    Frames(4);
    EXPECT_EQ(common()->GetPersonObjects().size(), 0u);
    EXPECT_TRUE(GameController::Find()->savingBlocked());
}

// Merely showing a value must not write it back. If a control stored its clamped value while the
// dialog filled itself or closed, a diagram with unusual settings would change just by being
// looked at.
TEST_F(SettingsDialogTest, OpeningAndClosingChangesNothingEvenOutsideTheControlsRanges)
{
    // A canvas the sliders cannot show, a picture size and a template outside their choices.
    Open(FamilyText(1, R"(,"CanvasSizeWidth":1000,"CanvasSizeHeight":27.5,"ImageResolution":0,"DefaultTemplate":5)"));
    const Config before = common()->config();
    ConfigDiagramDialogController *dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    // The input shows the real 1000 while the slider stops at its end, 400. The two may disagree
    // until the user edits one of them.
    EXPECT_EQ(dialog->_widthInput->text(), "1000");
    EXPECT_EQ(dialog->_heightInput->text(), "27.5");
    EXPECT_EQ(dialog->_widthSlider->value(), 400);
    // Template 5 matches none of the toggles, so none is lit, and the dialog must not pick one by
    // itself.
    for (Toggle *t : dialog->_templates)
        EXPECT_FALSE(t->isOn());
    EXPECT_TRUE(dialog->_familyTreePert->activeSelf());
    // The settings dialog does not hold back the autosave.
    EXPECT_FALSE(common()->IsOpenedDialog());
    Close(dialog);
    EXPECT_EQ(common()->config(), before);
    EXPECT_EQ(PersonOf("p0").SpouseID, "p1");
    // An untouched session must leave no empty step on the undo stack.
    EXPECT_EQ(Steps(), 0);
}

// Typed text passes through the end-edit handler, which settles the number, stores it and writes
// it back to both the input and the slider.
TEST_F(SettingsDialogTest, TypedCanvasSizesAreHeldToTheirRangeAndShownOnInputAndSlider)
{
    Open(PersonsText(2));
    ConfigDiagramDialogController *dialog = OpenDialog();
    // The range is 30 to 400 with both ends allowed. Anything else becomes 30 and not the nearest
    // end: 401 gives 30, as does text that is no number. The 120 stands before 401 so that the 30
    // expected there cannot be a leftover.
    const struct
    {
        const char *text;
        float size;
    } cases[] = {{"400", 400}, {"29", 30}, {"120", 120}, {"401", 30}, {"x", 30}, {"30", 30}};
    for (const auto &c : cases) {
        Type(dialog->_widthInput, c.text, [dialog] { dialog->CanvasSizeWidth_OnEndEdit(); });
        Type(dialog->_heightInput, c.text, [dialog] { dialog->CanvasSizeHeight_OnEndEdit(); });
        EXPECT_EQ(common()->config().CanvasSizeWidth, c.size) << c.text;
        EXPECT_EQ(common()->config().CanvasSizeHeight, c.size) << c.text;
        EXPECT_EQ(dialog->_widthInput->text(), QString::number(c.size)) << c.text;
        EXPECT_EQ(dialog->_heightSlider->value(), c.size) << c.text;
    }
    // A slider writes its value once the finger is off it.
    dialog->_widthSlider->SetValue(250);
    // The input follows the slider at once, but the config is read after a frame because the
    // slider stores its value later.
    EXPECT_EQ(dialog->_widthInput->text(), "250");
    Frames(1);
    EXPECT_EQ(common()->config().CanvasSizeWidth, 250);
    Close(dialog);
    // The whole session is one step.
    EXPECT_EQ(Steps(), 1);
    // One undo goes back to the width from before the dialog opened, past all the typed values and
    // the 250.
    ASSERT_TRUE(common()->edits().Undo());
    EXPECT_EQ(common()->config().CanvasSizeWidth, 64);
}

// The title is stored in the diagram's config, while detail, link and category are kept in the
// entry info, so the test reads from two places.
TEST_F(SettingsDialogTest, TheTitleGoesToTheHeaderAtOnceAndTheTextsToTheEntry)
{
    Open(PersonsText(1));
    ConfigDiagramDialogController *dialog = OpenDialog();
    Type(dialog->_title, "Our family", [dialog] { dialog->Title_OnEndEdit(); });
    Type(dialog->_detail, "Three generations", [dialog] { dialog->Detail_OnEndEdit(); });
    // The blanks around the address are dropped before it is stored.
    Type(dialog->_link, " https://example.com/tree ", [dialog] { dialog->Link_OnEndEdit(); });
    dialog->_category->SetValue(int(Category::Novel));
    // The frame gives the dropdown's change and the header time to settle before they are read.
    Frames(1);
    GameObject *title = GameObject::FindWithTag(EditorTags::HeaderMenu)->Find("Title");
    EXPECT_EQ(title->GetComponent<Text>()->text(), "Our family");
    EXPECT_EQ(common()->config().Title, "Our family");
    const DiagramEntryInfo info = common()->edits().entryInfo();
    EXPECT_EQ(info.Detail, "Three generations");
    EXPECT_EQ(info.Link, "https://example.com/tree");
    EXPECT_EQ(info.Category, Category::Novel);
    Close(dialog);
}

// The list opens only web addresses: another kind is flagged while it is typed, not refused later.
TEST_F(SettingsDialogTest, ALinkThatCannotOpenIsFlaggedAsItIsTyped)
{
    Open(PersonsText(1));
    ConfigDiagramDialogController *dialog = OpenDialog();
    // The warning is a sibling of the link input, hence the way through the parent.
    GameObject *warning = dialog->_link->gameObject()->parent()->Find("LinkWarning");
    ASSERT_TRUE(warning);
    // An empty link is fine, as are blanks around a good one. A bare host name is flagged because
    // it has no http or https in front.
    const std::vector<std::pair<const char *, bool>> cases = {
        {"", false},           {"https://example.com/", false}, {"http://example.com", false},
        {"ftp://example.com", true}, {"javascript:alert(1)", true},   {"example.com", true},
        {" https://example.com ", false},
    };
    for (const auto &[typed, flagged] : cases) {
        SCOPED_TRACE(typed);
        // No end-edit handler is called here, so the flag has to follow the change of the text
        // itself.
        dialog->_link->SetText(QString::fromUtf8(typed));
        EXPECT_EQ(warning->activeSelf(), flagged);
    }
    Close(dialog);
}

// Pictures are fitted when the session closes: lowering the setting rescales those of persons,
// relations and groups within the same undo step, and raising it has no larger picture to go back
// to.
TEST_F(SettingsDialogTest, LoweringThePictureSizeShrinksEveryPictureRaisingItLeavesThem)
{
    Open(FamilyText(0));
    DiagramEdits &edits = common()->edits();
    // The person and the group share this one texture, so both must end up with a shrunk picture.
    const TexturePtr big = Picture(512, 512);
    Person p = PersonOf("p0");
    p.Picture = big;
    edits.ChangeRecord(p);
    Relation r = common()->GetRelations()[0]->relation();
    // This one is not square and is lower than the new size, so it shows what happens to an odd
    // shape.
    r.Picture = Picture(300, 200);
    edits.ChangeRecord(r);
    Group g = common()->GetGroups()[0]->group();
    g.Picture = big;
    edits.ChangeRecord(g);
    // Counted after the three edits above, so that the difference later belongs to the dialog
    // alone.
    const int steps = Steps();

    ConfigDiagramDialogController *dialog = OpenDialog();
    dialog->_imageResolutionSlider->SetValue(2);
    Close(dialog);
    EXPECT_EQ(common()->config().ImageResolution, 2);
    for (const TexturePtr &picture : {PersonOf("p0").Picture, common()->GetRelations()[0]->relation().Picture,
                                      common()->GetGroups()[0]->group().Picture}) {
        ASSERT_TRUE(picture);
        // Setting 2 stands for 256 pixels a side. The 512 x 512 pictures are halved, and the 300 x
        // 200 one comes out as a 256 x 256 square too.
        EXPECT_EQ(picture->width(), 256);
        EXPECT_EQ(picture->height(), 256);
    }
    // A person without a picture must not be given one by the shrinking.
    EXPECT_FALSE(PersonOf("p1").Picture);
    // The new setting and the three changed pictures together make one step.
    EXPECT_EQ(Steps(), steps + 1);

    dialog = OpenDialog();
    dialog->_imageResolutionSlider->SetValue(4);
    Close(dialog);
    EXPECT_EQ(common()->config().ImageResolution, 4);
    // Setting 4 would allow 512, but the picture stays at 256.
    EXPECT_EQ(PersonOf("p0").Picture->width(), 256);

    // The shrink is undone with its session.
    ASSERT_TRUE(edits.Undo());
    // The first undo takes back the raised setting, the second the lowered one together with its
    // pictures. The person then holds the very texture from the start and not a rescaled copy.
    ASSERT_TRUE(edits.Undo());
    EXPECT_EQ(PersonOf("p0").Picture, big);
    EXPECT_EQ(common()->config().ImageResolution, 4);
}

// The links are removed from the records and not just hidden, which is why switching the mode back
// cannot restore them.
TEST_F(SettingsDialogTest, ACorrelationDiagramLosesItsFamilyLinksForGood)
{
    Open(FamilyText(1));
    ConfigDiagramDialogController *dialog = OpenDialog();
    ASSERT_TRUE(dialog->_familyTreePert->activeSelf());
    dialog->_mode->SetValue(int(DiagramMode::CorrelationDiagram));
    // The family-tree panel goes at once, and the panels below move up.
    EXPECT_FALSE(dialog->_familyTreePert->activeSelf());
    Close(dialog);
    for (const char *id : {"p0", "p1", "p2"}) {
        // Ann and Ben are linked as spouses and Cy to both as a child, so the three persons
        // between them cover all three kinds of link.
        const Person p = PersonOf(id);
        EXPECT_TRUE(p.SpouseID.isEmpty() && p.FatherID.isEmpty() && p.MotherID.isEmpty()) << id;
    }
    // Relations and groups keep their persons.
    EXPECT_EQ(common()->GetRelations()[0]->relation().Persons.size(), 2);
    EXPECT_EQ(common()->GetGroups()[0]->group().personIDs.size(), 2);

    dialog = OpenDialog();
    // Going back to a family tree shows the panel again, but Ann stays without a spouse.
    dialog->_mode->SetValue(int(DiagramMode::FamilyTree));
    EXPECT_TRUE(dialog->_familyTreePert->activeSelf());
    Close(dialog);
    EXPECT_EQ(common()->config().Mode, DiagramMode::FamilyTree);
    EXPECT_TRUE(PersonOf("p0").SpouseID.isEmpty());
}

TEST_F(SettingsDialogTest, TheTemplateTogglesActAsOneChoice)
{
    Open(PersonsText(1));
    ConfigDiagramDialogController *dialog = OpenDialog();
    // Gives the toggles as a row of digits, so one comparison proves both that the right one is on
    // and that the others are off: 010 is the second.
    auto shown = [dialog] {
        QString s;
        for (Toggle *t : dialog->_templates)
            s += t->isOn() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "100");
    dialog->_templates[1]->SetIsOn(true);
    EXPECT_EQ(shown(), "010");
    // Templates are stored counting from one, so the toggle at index 1 is template 2.
    EXPECT_EQ(common()->config().DefaultTemplate, 2);
    // Turning the chosen one off turns it on again.
    dialog->_templates[1]->SetIsOn(false);
    EXPECT_EQ(shown(), "010");
    dialog->_templates[2]->SetIsOn(true);
    EXPECT_EQ(shown(), "001");
    EXPECT_EQ(common()->config().DefaultTemplate, 3);
    // The tree-line controls write theirs.
    dialog->_lineType->SetValue(int(LineType::DashLine));
    // The stored width is one more than the control's value: 4 gives 5.
    dialog->_lineWidth->SetValue(4);
    EXPECT_EQ(common()->config().TreeLineType, LineType::DashLine);
    EXPECT_EQ(common()->config().TreeLineWidth, 5);
    Close(dialog);
}

// Shared steps for the background dialog and the chooser that opens from it. The chooser fills
// itself over several frames, so a test that clicks one of its pictures has to wait first.
class BackgroundDialogTest : public DialogsFixture
{
protected:
    BackgroundDialogController *OpenDialog()
    {
        auto *dialog = BackgroundDialogController::Of(common()->OpenBackgroundDialog());
        Frames(2);
        return dialog;
    }
    void Close(BackgroundDialogController *dialog)
    {
        // The dialog is expected to be gone after these frames, so its pointer is finished with
        // once this returns.
        dialog->Close_OnClick();
        Frames(3);
        EXPECT_EQ(GameObject::FindWithTag(EditorTags::DialogBackground), nullptr);
    }
    // Opens the chooser and waits for its pictures.
    BackgroundOtherDialogController *OpenChooser(BackgroundDialogController *dialog)
    {
        dialog->OtherImage_OnClick();
        auto *chooser =
            BackgroundOtherDialogController::Of(GameObject::FindWithTag(EditorTags::DialogBackgroundOther));
        EXPECT_TRUE(chooser);
        // Waits until there are sheets and loading has ended; testing for the empty list keeps it
        // waiting before the first sheet appears, whatever isLoading says. The limit of 600 frames
        // lets a stuck load fail in the test instead of hanging it.
        for (int i = 0; i < 600 && chooser && (chooser->_imageSheets.empty() || chooser->isLoading()); ++i)
            Frames(1);
        return chooser;
    }
    GameObject *Button(BackgroundOtherDialogController *chooser, const QString &path)
    {
        // The path starts below the chooser's root, such as Sheets/ImageSheetPaper.
        return chooser->gameObject()->Find(path);
    }
};

TEST(BuiltInBackgrounds, EnoughSheetsAndPatternsEachAPictureOfItsOwn)
{
    EXPECT_GE(BuiltInBackgrounds::SheetSuffixes().size(), 8);
    EXPECT_GE(BuiltInBackgrounds::ParticleSuffixes().size(), 8);
    // Holds the PNG bytes of the pictures seen so far. Two equal pictures would fall together and
    // leave the set smaller than the number of names.
    QSet<QByteArray> seen;
    for (const QString &s : BuiltInBackgrounds::SheetSuffixes()) {
        const TexturePtr sheet = BuiltInBackgrounds::Load("Background/BackgroundSheet" + s);
        ASSERT_TRUE(sheet) << s.toStdString();
        EXPECT_GE(std::max(sheet->width(), sheet->height()), 600) << s.toStdString();
        seen.insert(sheet->EncodeToPNG());
    }
    for (const QString &s : BuiltInBackgrounds::ParticleSuffixes()) {
        const TexturePtr tile = BuiltInBackgrounds::Load("Background/BackgroundParticle" + s);
        ASSERT_TRUE(tile) << s.toStdString();
        EXPECT_EQ(tile->width(), 256);
        EXPECT_EQ(tile->height(), 256);
        // It tiles without a seam: across the wrap it changes no more than between any two
        // neighbouring columns (or rows) inside.
        const QImage &im = tile->image();
        // Sums the grey differences of two columns over 256 pixels, so 0 means they look alike in
        // grey; the largest possible sum, 256 times 255, fits an int easily.
        auto columns = [&im](int a, int b) {
            int d = 0;
            for (int y = 0; y < 256; ++y)
                d += std::abs(qGray(im.pixel(a, y)) - qGray(im.pixel(b, y)));
            return d;
        };
        auto rows = [&im](int a, int b) {
            int d = 0;
            for (int x = 0; x < 256; ++x)
                d += std::abs(qGray(im.pixel(x, a)) - qGray(im.pixel(x, b)));
            return d;
        };
        // The strongest change between neighbours inside the tile becomes the limit for the edge.
        // The loop ends at the pair 254 and 255, so the wrap from 255 to 0 is not part of its own
        // limit. If the largest inner sum were 900, the edge could reach 900 but not 901.
        int insideColumns = 0, insideRows = 0;
        for (int i = 0; i + 1 < 256; ++i) {
            insideColumns = std::max(insideColumns, columns(i, i + 1));
            insideRows = std::max(insideRows, rows(i, i + 1));
        }
        EXPECT_LE(columns(255, 0), insideColumns) << s.toStdString();
        EXPECT_LE(rows(255, 0), insideRows) << s.toStdString();
        seen.insert(tile->EncodeToPNG());
    }
    EXPECT_EQ(seen.size(),
              BuiltInBackgrounds::SheetSuffixes().size() + BuiltInBackgrounds::ParticleSuffixes().size());
    // The resource comes from the button's name: its leading Image is replaced by
    // Background/Background and the rest is kept, so renaming a button in the chooser breaks the
    // link to its picture.
    EXPECT_EQ(BuiltInBackgrounds::SheetResourceOfButton("ImageSheetPaper"), "Background/BackgroundSheetPaper");
    EXPECT_EQ(BuiltInBackgrounds::ParticleResourceOfButton("ImageParticleDots"),
              "Background/BackgroundParticleDots");
    EXPECT_TRUE(BuiltInBackgrounds::IsParticle("Background/BackgroundParticleDots"));
    EXPECT_FALSE(BuiltInBackgrounds::IsParticle("Background/BackgroundSheetPaper"));
}

TEST_F(BackgroundDialogTest, OpacityTypedAndSlidAndTheToggles)
{
    Open(PersonsText(1));
    BackgroundDialogController *dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    // Unlike the settings dialog, this one does count as an open dialog.
    EXPECT_TRUE(common()->IsOpenedDialog());
    // Opacity runs from 0.1 to 1. Input outside that, or no number, becomes 1 and not the nearest
    // end: 0.05 gives 1 and not 0.1.
    const struct
    {
        const char *text;
        float alpha;
        const char *shown;
    } cases[] = {{"0.1", 0.1f, "0.1"}, {"0.05", 1, "1"}, {"0.5", 0.5f, "0.5"}, {"1.5", 1, "1"}, {"abc", 1, "1"}};
    for (const auto &c : cases) {
        dialog->_alphaInput->SetTextWithoutNotify(c.text);
        dialog->Alpha_OnEndEdit();
        EXPECT_EQ(common()->config().BackgroundAlpha, c.alpha) << c.text;
        EXPECT_EQ(dialog->_alphaInput->text(), c.shown) << c.text;
        // The slider counts in tenths, so 0.5 sits at 5. Rounding removes the small float error of
        // the product.
        EXPECT_EQ(dialog->_alphaSlider->value(), std::round(c.alpha * 10)) << c.text;
    }
    dialog->_alphaSlider->SetValue(3);
    EXPECT_EQ(dialog->_alphaInput->text(), "0.3");
    // The input has already changed, but the slider's value reaches the config after a frame.
    Frames(1);
    EXPECT_FLOAT_EQ(common()->config().BackgroundAlpha, 0.3f);
    dialog->_repeatToggle->SetIsOn(false);
    dialog->_marginPrintToggle->SetIsOn(true);
    EXPECT_FALSE(common()->config().IsRepeat);
    EXPECT_TRUE(common()->config().IsMarginPrint);
    Close(dialog);
    EXPECT_EQ(common()->edits().stack().count(), 1);
}

TEST_F(BackgroundDialogTest, CroppedPhotosRotateAndCutToTheCanvas)
{
    Open(QStringLiteral(R"({"Config":{"CanvasSizeWidth":32,"CanvasSizeHeight":64}})"));
    BackgroundDialogController *dialog = OpenDialog();
    // The stored picture is 1024 on its longer side with its shape kept: 1000 x 1000 becomes 1024
    // x 1024, and 500 x 1000 becomes 512 x 1024.
    dialog->Image_OnCropped(Picture(1000, 1000));
    EXPECT_EQ(common()->config().Background->width(), 1024);
    EXPECT_EQ(common()->config().Background->height(), 1024);
    dialog->Image_OnCropped(Picture(500, 1000));
    EXPECT_EQ(common()->config().Background->width(), 512);
    EXPECT_EQ(common()->config().Background->height(), 1024);
    // A quarter turn swaps the sides, so the upright 512 x 1024 now lies flat.
    dialog->ImageRotate_OnClick();
    EXPECT_EQ(common()->config().Background->width(), 1024);
    EXPECT_EQ(common()->config().Background->height(), 512);
    // The canvas is twice as tall as wide: the middle 256 x 512 of the turned picture.
    dialog->AdjustCanvasSize_OnClick();
    EXPECT_EQ(common()->config().Background->width(), 256);
    EXPECT_EQ(common()->config().Background->height(), 512);
    EXPECT_EQ(dialog->_imageButton->texture(), common()->config().Background);
    // Clearing empties the config, and the button goes back to the dialog's default picture.
    dialog->Image_Clear();
    EXPECT_FALSE(common()->config().Background);
    EXPECT_EQ(dialog->_imageButton->texture(), dialog->defaultPictureImage);
    Close(dialog);
}

TEST_F(BackgroundDialogTest, TheChooserLoadsOverFramesAndSetsCanvasAndToggles)
{
    Open(QStringLiteral(R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":48,"IsRepeat":false}})"));
    BackgroundDialogController *dialog = OpenDialog();
    // OpenChooser is not used here, since it would wait past the loading state that this test
    // wants to see.
    dialog->OtherImage_OnClick();
    GameObject *root = GameObject::FindWithTag(EditorTags::DialogBackgroundOther);
    auto *chooser = BackgroundOtherDialogController::Of(root);
    ASSERT_TRUE(chooser);
    // The dialog is hidden behind the chooser but not closed, so a dialog still counts as open.
    EXPECT_FALSE(dialog->gameObject()->activeInHierarchy());
    EXPECT_TRUE(common()->IsOpenedDialog());
    Frames(1);
    ASSERT_TRUE(chooser->_loading);
    EXPECT_TRUE(chooser->_loading->activeSelf());
    for (int i = 0; i < 600 && chooser->isLoading(); ++i)
        Frames(1);
    EXPECT_FALSE(chooser->_loading->activeSelf());
    EXPECT_EQ(chooser->_imageSheets.size(), size_t(BuiltInBackgrounds::SheetSuffixes().size()));
    EXPECT_EQ(chooser->_imageParticles.size(), size_t(BuiltInBackgrounds::ParticleSuffixes().size()));
    for (GameObject *button : chooser->_imageParticles)
        EXPECT_TRUE(BackgroundOtherDialogController::TextureOf(button)) << button->name().toStdString();

    GameObject *dots = Button(chooser, "Patterns/ImageParticleDots");
    const TexturePtr shown = BackgroundOtherDialogController::TextureOf(dots);
    chooser->Image_OnClick(dots);
    Frames(1);
    EXPECT_FALSE(GameObject::FindWithTag(EditorTags::DialogBackgroundOther));
    EXPECT_TRUE(dialog->gameObject()->activeInHierarchy());
    // A reference, so the checks below see later choices without fetching the config again.
    const Config &config = common()->config();
    ASSERT_TRUE(config.Background);
    EXPECT_NE(config.Background, shown); // a copy of its own
    EXPECT_EQ(config.Background->image(), shown->image());
    EXPECT_EQ(config.CanvasSizeWidth, 64);
    // The longer canvas side stays and the other follows the picture's shape: a square tile turns
    // 64 x 48 into 64 x 64. A pattern also switches repeating on and the margin print off, while
    // the sheet chosen next does the reverse.
    EXPECT_EQ(config.CanvasSizeHeight, 64);
    EXPECT_TRUE(config.IsRepeat);
    EXPECT_FALSE(config.IsMarginPrint);
    EXPECT_TRUE(dialog->_repeatToggle->isOn());

    chooser = OpenChooser(dialog);
    chooser->Image_OnClick(Button(chooser, "Sheets/ImageSheetPaper"));
    Frames(1);
    EXPECT_EQ(config.CanvasSizeWidth, 48); // 600 x 800 on a 64 x 64 canvas
    EXPECT_EQ(config.CanvasSizeHeight, 64);
    EXPECT_FALSE(config.IsRepeat);
    EXPECT_TRUE(config.IsMarginPrint);

    // Nothing and close leave everything as it was.
    const Config before = config;
    OpenChooser(dialog)->Nothing_OnClick();
    Frames(1);
    EXPECT_EQ(config, before);
    OpenChooser(dialog)->Close_OnClick();
    Frames(1);
    EXPECT_EQ(config, before);
    EXPECT_TRUE(dialog->gameObject()->activeInHierarchy());

    Close(dialog);
    // The canvas shows the picture, stretched.
    auto *image = GameObject::FindWithTag(EditorTags::Background)->Find("Panel/Image")->GetComponent<Image>();
    EXPECT_EQ(image->texture(), config.Background);
    // Two pictures chosen and two choosers left without a choice still make one step, as all of it
    // happened in a single session of the dialog.
    EXPECT_EQ(common()->edits().stack().count(), 1);
}

} // namespace
