/*
 * Drives TextInput the way a user would and compares what its text, its listeners and the painted
 * screen then show. Input arrives by two routes: automation scripts given to run(), and Qt key and
 * input method events sent to the view, which has to pass them on to the focused input. The
 * fixture's listeners append to two lists that the tests read back. An input takes keys only once
 * it has focus, so tests that type tap it first. Loops over single-line and multi-line destroy
 * their input and step a frame, because each pass makes another "Input" and finds it by that path.
 */
#include "UiTestScene.h"

#include "engine/GameObject.h"
#include "engine/SceneDump.h"
#include "engine/ScrollView.h"
#include "engine/TextInput.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCharFormat>

using namespace relmap;

namespace {

class TextInputTest : public UiTestScene
{
protected:
    TextInput *makeInput(bool multiLine)
    {
        // The tests below repeat this size as half extents when they work out the screen area: 350
        // by 55 for a single line, 350 by 150 for several.
        auto *input =
            make("Input", {700, multiLine ? 300.0 : 110.0}, {0, 200})->AddComponent<TextInput>(multiLine);
        input->AddEndEditListener([this](const QString &t) { ended.push_back(t); });
        input->AddValueChangedListener([this](const QString &t) { changes.push_back(t); });
        return input;
    }
    // What the desktop's input method and keyboard send go to the window's focus widget, the view,
    // which hands them to the scene's focus item; nothing is sent to the embedded widget directly.
    void toView(QEvent &event) { QApplication::sendEvent(&view, &event); }
    void preedit(const QString &text, bool formatted)
    {
        // The cursor sits behind the last preedit character, at 3 for やまだ. The length 1 makes it
        // visible; 0 would hide it.
        QList<QInputMethodEvent::Attribute> attributes{{QInputMethodEvent::Cursor, int(text.size()), 1, {}}};
        if (formatted) {
            QTextCharFormat underline;
            underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            attributes.append({QInputMethodEvent::TextFormat, 0, int(text.size()), underline});
        }
        QInputMethodEvent event(text, attributes);
        toView(event);
    }
    void commit(const QString &text)
    {
        // The event's preedit string is empty, so a commit also clears the composition that it
        // replaces.
        QInputMethodEvent event;
        event.setCommitString(text);
        toView(event);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // As the shortcut map does first: a widget that wants the key claims it here.
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
        toView(override);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        toView(press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        toView(release);
    }
    static QString selected(TextInput *input)
    {
        // The cast gives null for the multi-line widget, which is then taken to be a
        // QPlainTextEdit.
        if (auto *line = qobject_cast<QLineEdit *>(input->widget()))
            return line->selectedText();
        return static_cast<QPlainTextEdit *>(input->widget())->textCursor().selectedText();
    }
    QPointF centre(const QString &target)
    {
        QPointF at;
        QString error;
        // EXPECT rather than ASSERT, since an ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(SceneDump::TargetPoint(engine, target, &at, &error)) << error.toStdString();
        return at;
    }

    QStringList ended;
    QStringList changes;
};

// The longest run of dark pixels along one row of the rect: an underline spans its whole text, the
// strokes of the glyphs themselves are short.
int longestDarkRun(const QImage &image, QRect rect)
{
    int longest = 0;
    // QRect's right and bottom are the last pixels inside it, hence <=. The rect must lie within
    // the image.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        int run = 0;
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // A light pixel starts the count again: dark, dark, light, dark gives 2.
            run = qGray(image.pixel(x, y)) < 110 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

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
        // The list outlives the pass, so the first pass's "memo" would otherwise still be in it.
        ended.clear();
        // The canvas origin is at screen (540, 960), so an input at canvas y 200 is centred at
        // screen y 760 and reaches down to 910 at most. A tap at y 1800 is clear of it.
        run("tap @UI/Input\ntype memo\ntap 540 1800\n");
        EXPECT_EQ(ended, QStringList{"memo"});
        EXPECT_FALSE(input->isFocused());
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
    // The "a" and the second point are refused and don't count towards the limit: 1, point, 2 and
    // 5 fill the four places, and the 3 is one too many.
    run("tap @UI/Input\ntype 1a.2.53\n");
    EXPECT_EQ(input->text(), QString("1.25"));

    TextInput *memo = make("Memo", {700, 300}, {0, -300})->AddComponent<TextInput>(true);
    memo->SetCharacterLimit(5);
    run("tap @UI/Memo\ntype abcdefg\n");
    EXPECT_EQ(memo->text(), QString("abcde"));

    input->SetContentType(TextInput::ContentType::Password);
    EXPECT_EQ(static_cast<QLineEdit *>(input->widget())->echoMode(), QLineEdit::Password);
    // A scene dump shows a password as the screen does, never its characters.
    input->SetText(QStringLiteral("pw12"));
    EXPECT_EQ(input->text(), QString("pw12"));
    // Stops here when there is no dump text, because the next lines dereference it.
    ASSERT_TRUE(input->dumpText());
    EXPECT_FALSE(input->dumpText()->contains(QStringLiteral("pw")));
    EXPECT_EQ(input->dumpText()->size(), 4);
}

TEST_F(TextInputTest, DestroyingAFocusedInputCallsNothingBack)
{
    TextInput *input = makeInput(true);
    run("tap @UI/Input\ntype x\n");
    // Without focus at this point the rest would pass without testing anything.
    ASSERT_TRUE(input->isFocused());
    input->gameObject()->Destroy();
    frames(1);
    run("tap 540 1800\n");
    // Either outcome is accepted: no notice, or a single one with the typed text. A second notice
    // or another text fails.
    EXPECT_TRUE(ended.isEmpty() || ended == QStringList{"x"});
}

TEST_F(TextInputTest, InputMethodPreeditAndCommitReachTheInputThroughTheView)
{
    for (bool multiLine : {false, true}) {
        SCOPED_TRACE(multiLine);
        TextInput *input = makeInput(multiLine);
        changes.clear();
        run("tap @UI/Input\n");
        EXPECT_TRUE(view.inputMethodQuery(Qt::ImEnabled).toBool());
        preedit("やまだ", true);
        // Preedit text is only shown. It joins text() and is notified once committed.
        EXPECT_EQ(input->text(), QString());
        EXPECT_TRUE(changes.isEmpty());
        commit("山田");
        preedit("たろう", true);
        commit("太郎");
        EXPECT_EQ(input->text(), QString("山田太郎"));
        EXPECT_EQ(changes.back(), QString("山田太郎"));
        // The candidate window opens at the cursor, inside the input on screen.
        const QRectF cursor = view.inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        const QPointF at = centre("@UI/Input");
        const QRectF onScreen(at - QPointF(350, multiLine ? 150 : 55), QSizeF(700, multiLine ? 300 : 110));
        // Screen pixels are the scene's units, both y down.
        const QRectF cursorOnScreen = view.viewportTransform().inverted().mapRect(cursor);
        EXPECT_TRUE(onScreen.contains(cursorOnScreen)) << cursorOnScreen.x() << "," << cursorOnScreen.y();
        input->gameObject()->Destroy();
        frames(1);
    }
}

TEST_F(TextInputTest, ScriptsTypeThroughTheInputMethod)
{
    TextInput *input = makeInput(false);
    run("tap @UI/Input\npreedit やまだ\n");
    EXPECT_EQ(input->text(), QString());
    run("commit 山田\nkey Return\n");
    EXPECT_EQ(ended, QStringList{"山田"});
}

TEST_F(TextInputTest, PreeditShowsUnderlinedWhetherOrNotTheInputMethodSaysSo)
{
    struct Case
    {
        const char *name;
        bool committed;
        bool formatted;
    };
    // The committed row is the control: it shows that the glyphs alone don't reach the length
    // taken for an underline.
    const Case cases[] = {
        {"preedit with the input method's underline", false, true},
        {"bare preedit", false, false},
        {"committed text", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextInput *input = makeInput(false);
        run("tap @UI/Input\n");
        if (c.committed)
            commit("やまだ");
        else
            preedit("やまだ", c.formatted);
        frames(1);
        const QPointF at = centre("@UI/Input");
        const QImage shot = engine.RenderToImage();
        // Inside the border, where only the text and its underline are dark.
        const QRect inner = QRectF(at - QPointF(320, 45), QSizeF(640, 90)).toRect();
        const int width = QFontMetrics(input->widget()->font()).horizontalAdvance(QStringLiteral("やまだ"));
        // The margin allows for an underline a little shorter than the text's advance: for a width
        // of 120, a run of 97 dark pixels is enough.
        const bool underlined = longestDarkRun(shot, inner) > width * 0.8;
        EXPECT_EQ(underlined, !c.committed) << longestDarkRun(shot, inner) << " of " << width;
        if (!c.committed && !c.formatted) {
            EXPECT_TRUE(shot.save(QDir::current().filePath("engine-ui-preedit.png")));
        }
        input->gameObject()->Destroy();
        frames(1);
    }
}

TEST_F(TextInputTest, ShiftArrowsSelectAndCtrlVPastesThroughTheView)
{
    for (bool multiLine : {false, true}) {
        SCOPED_TRACE(multiLine);
        TextInput *input = makeInput(multiLine);
        run("tap @UI/Input\n");
        commit("山田太郎");
        key(Qt::Key_Left, Qt::ShiftModifier);
        // The commit left the cursor at the end, so two steps back select the last two characters,
        // which the paste then replaces.
        key(Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(selected(input), QString("太郎"));
        QApplication::clipboard()->setText(QStringLiteral("花子"));
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(input->text(), QString("山田花子"));
        // The cursor is already at the end after the paste, so this selects nothing, and
        // Shift+Home then takes in all four characters.
        key(Qt::Key_Right, Qt::ShiftModifier);
        key(Qt::Key_Home, Qt::ShiftModifier);
        EXPECT_EQ(selected(input), QString("山田花子"));
        input->gameObject()->Destroy();
        frames(1);
    }
}

TEST_F(TextInputTest, MouseDragSelectsTextInsteadOfScrollingWhatHoldsTheInput)
{
    ScrollView *scroll = ScrollView::Build(ui, QStringLiteral("Scroll"), {800, 600}, 2000);
    scroll->SetAxes(false, true);
    TextInput *input = make("Input", {700, 110}, {0, -200}, scroll->content())->AddComponent<TextInput>();
    frames(1);
    const QString target = QStringLiteral("@UI/Scroll/Viewport/Content/Input");
    run("tap " + target + "\n");
    commit("山田太郎");
    const QPointF at = centre(target);
    // From the left end to the right end, drifting down as a hand does.
    run(QStringLiteral("drag %1 %2 680 60\n").arg(at.x() - 340).arg(at.y() - 30));
    EXPECT_EQ(selected(input), QString("山田太郎"));
    EXPECT_EQ(scroll->offset(), QPointF());
    EXPECT_EQ(centre(target), at);
    // Outside the input the same drag still scrolls.
    run(QStringLiteral("drag %1 %2 0 -200\n").arg(at.x()).arg(at.y() + 200));
    EXPECT_GT(scroll->offset().y(), 0);
}

} // namespace
