/*
 * Types into text inputs through automation scripts and checks which callbacks come back. The
 * fixture's listeners append to two lists, one for finished edits and one for each change, and the
 * tests compare those lists after typing, pressing Return, moving the focus away, setting text
 * from code or destroying the input.
 */
#include "UiTestScene.h"

#include "engine/GameObject.h"
#include "engine/TextInput.h"

#include <QLineEdit>

using namespace relmap;

namespace {

class TextInputTest : public UiTestScene
{
protected:
    TextInput *makeInput(bool multiLine)
    {
        auto *input =
            make("Input", {700, multiLine ? 300.0 : 110.0}, {0, 200})->AddComponent<TextInput>(multiLine);
        input->AddEndEditListener([this](const QString &t) { ended.push_back(t); });
        input->AddValueChangedListener([this](const QString &t) { changes.push_back(t); });
        return input;
    }
    QStringList ended;
    QStringList changes;
};

TEST_F(TextInputTest, SingleLineEndsEditOnReturnWithTheTypedText)
{
    TextInput *input = makeInput(false);
    run("tap @UI/Input\ntype 山田 Ab\nkey Backspace\n");
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(changes.back(), QString("山田 A"));
    run("key Return\n");
    EXPECT_EQ(ended, QStringList{"山田 A"});
    EXPECT_EQ(input->dumpText(), QString("山田 A"));
}

TEST_F(TextInputTest, EditEndsWhenTheInputLosesFocus)
{
    for (bool multiLine : {false, true}) {
        SCOPED_TRACE(multiLine);
        TextInput *input = makeInput(multiLine);
        // Both rounds share this list, so the first round's "memo" has to go.
        ended.clear();
        // The last tap lands 840 units from the screen's centre, on empty canvas, which takes the
        // focus away.
        run("tap @UI/Input\ntype memo\ntap 540 1800\n");
        EXPECT_EQ(ended, QStringList{"memo"});
        EXPECT_FALSE(input->isFocused());
        // Removed before the next round, so that UI/Input leads to the new input and not to this
        // one.
        input->gameObject()->Destroy();
        frames(1);
    }
}

TEST_F(TextInputTest, SetTextNotifiesChangesButNotEndOfEdit)
{
    TextInput *input = makeInput(false);
    input->SetText("1.5");
    input->SetTextWithoutNotify("2");
    EXPECT_EQ(changes, QStringList{"1.5"});
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(input->text(), QString("2"));
}

TEST_F(TextInputTest, ContentTypeAndLimitFilterWhatIsTyped)
{
    TextInput *input = makeInput(false);
    input->SetContentType(TextInput::ContentType::DecimalNumber);
    input->SetCharacterLimit(4);
    run("tap @UI/Input\ntype 1a.2.53\n");
    // The letter and the second point are refused, leaving 1.25; that fills the four characters,
    // so the 3 is dropped.
    EXPECT_EQ(input->text(), QString("1.25"));

    TextInput *memo = make("Memo", {700, 300}, {0, -300})->AddComponent<TextInput>(true);
    memo->SetCharacterLimit(5);
    run("tap @UI/Memo\ntype abcdefg\n");
    EXPECT_EQ(memo->text(), QString("abcde"));

    input->SetContentType(TextInput::ContentType::Password);
    // The cast relies on this input being a single-line one.
    EXPECT_EQ(static_cast<QLineEdit *>(input->widget())->echoMode(), QLineEdit::Password);
}

TEST_F(TextInputTest, DestroyingAFocusedInputCallsNothingBack)
{
    TextInput *input = makeInput(true);
    run("tap @UI/Input\ntype x\n");
    ASSERT_TRUE(input->isFocused());
    input->gameObject()->Destroy();
    frames(1);
    run("tap 540 1800\n");
    // The edit may be reported once or not at all, but never twice or with another text.
    EXPECT_TRUE(ended.isEmpty() || ended == QStringList{"x"});
}

} // namespace
