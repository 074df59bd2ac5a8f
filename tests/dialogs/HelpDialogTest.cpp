/*
 * Drives the help dialog inside the running diagram scene. It opens from the header button, by
 * itself depending on the stored start count, or by a direct call, and simulated taps then turn
 * its pages or close it. The tests look the dialog up again by tag after an action, so a null
 * result is the sign that it is closed. The last test needs no scene: it installs one language
 * after the other and compares the texts key by key.
 */
#include "DialogsFixture.h"

#include "dialogs/HelpDiagramController.h"
#include "editor/ClickControler.h"
#include "editor/EditorTags.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "platform/Localization.h"

using namespace relmap;
using namespace relmap::test;

namespace {

class HelpDialogTest : public DialogsFixture
{
protected:
    // Gives null when no object carries the dialog's tag, so it serves both to reach the dialog
    // and to check that it is gone.
    HelpDiagramController *Help()
    {
        GameObject *dialog = GameObject::FindWithTag(EditorTags::DialogHelp);
        return dialog ? dialog->GetComponent<HelpDiagramController>() : nullptr;
    }
    int HelpEvents()
    {
        // SetUp clears the recorded events, so the count covers the running test alone; each match
        // adds 1 through the bool.
        int n = 0;
        for (const auto &e : Analytics::Recorded())
            n += e.name == QLatin1String("to_help");
        return n;
    }
};

TEST_F(HelpDialogTest, TheHeadersHelpButtonOpensItAndTheNextCanvasTapShowsTheMenus)
{
    Open(PersonsText(1));
    // The flag is static and outlives a test. Without this reset, the true expected below could be
    // left over from earlier.
    ClickControler::_forceDisplayMenu = false;
    GameController::Find()->Help_OnClicked();
    Frames(2);
    HelpDiagramController *help = Help();
    ASSERT_TRUE(help);
    EXPECT_EQ(HelpEvents(), 1);
    EXPECT_TRUE(ClickControler::_forceDisplayMenu);
    // Not an editing dialog: saving and the nodes carry on under it.
    EXPECT_FALSE(common()->IsOpenedDialog());

    TapObject(help->gameObject()->Find("HelpCanvas/CloseButton"));
    Frames(1);
    EXPECT_FALSE(Help());
    // Still set after the tap on the close button, so that tap has not used it up.
    EXPECT_TRUE(ClickControler::_forceDisplayMenu);
}

TEST_F(HelpDialogTest, OpensWithEveryDiagramWhileTheAppHasStartedOnce)
{
    const struct
    {
        int kicks;
        bool shown;
    } cases[] = {{1, true}, {2, false}, {0, false}};
    for (const auto &c : cases) {
        store->SetInt("AppKickCount", c.kicks);
        store->Save();
        // Two openings with the same count show that having appeared once does not keep the dialog
        // from appearing with the next diagram.
        for (int opening = 0; opening < 2; ++opening) {
            Open(PersonsText(1));
            EXPECT_EQ(Help() != nullptr, c.shown) << c.kicks << " opening " << opening;
            engine.LoadScene("List");
            Frames(1);
        }
    }
}

TEST_F(HelpDialogTest, PagesTurnBothWays)
{
    Open(PersonsText(1));
    common()->OpenHelpDialog();
    Frames(2);
    HelpDiagramController *help = Help();
    ASSERT_TRUE(help);
    const int pages = int(HelpDiagramController::Pages().size());
    EXPECT_GE(pages, 4);
    EXPECT_FALSE(help->_prev->gameObject()->activeSelf());
    QStringList titles;
    for (int i = 0; i < pages; ++i) {
        EXPECT_EQ(help->page(), i);
        titles << help->_title->text();
        EXPECT_TRUE(help->_picture->texture()) << i;
        // The last page gets no tap, as its next button is hidden. With 4 pages the taps come at
        // 0, 1 and 2 and the loop ends on page 3.
        if (i < pages - 1)
            TapObject(help->_next->gameObject());
    }
    EXPECT_FALSE(help->_next->gameObject()->activeSelf());
    // removeDuplicates returns how many entries it took out, so 0 means that no two pages share a
    // title.
    EXPECT_EQ(titles.removeDuplicates(), 0);
    TapObject(help->_prev->gameObject());
    EXPECT_EQ(help->page(), pages - 2);
}

// Every text the dialogs show by key has an English text and a Japanese one of its own.
TEST(DialogTexts, EveryKeyHasEnglishAndJapanese)
{
    QStringList keys{"ColorPickerTitle", "ColorClear",        "DialogDone",      "Close",
                     "IconPickerTitle",  "Loading",           "PersonListTitle", "PersonListFilter",
                     "PersonListEmpty",  "PersonListNoMatch", "ArrowNothing",    "ArrowStart",
                     "ArrowEnd",         "ArrowBoth",         "HelpPrev",        "HelpNext"};
    for (int i = 0; i < 12; ++i)
        keys << QStringLiteral("ColorPalette%1").arg(i);
    for (const auto &page : HelpDiagramController::Pages())
        keys << QString::fromLatin1(page.titleKey) << QString::fromLatin1(page.bodyKey);
    for (const QString &key : keys) {
        ASSERT_TRUE(Localization::Install(SystemLanguage::English));
        const QString english = Localization::Text(key);
        ASSERT_TRUE(Localization::Install(SystemLanguage::Japanese));
        const QString japanese = Localization::Text(key);
        // English texts may read like their key ("Close"), Japanese ones never do.
        EXPECT_NE(japanese, key) << key.toStdString();
        EXPECT_NE(japanese, english) << key.toStdString() << " falls back to English in Japanese";
    }
    // The installed language is shared by the whole process; left in place, Japanese would carry
    // over into later tests.
    Localization::Uninstall();
}

} // namespace
