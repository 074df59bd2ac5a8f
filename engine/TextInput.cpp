#include "engine/TextInput.h"

#include "engine/GameObject.h"
#include "engine/UiFont.h"
#include "engine/UiTheme.h"
#include "engine/YUpFlip.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextCharFormat>

#include <algorithm>

namespace relmap {

namespace {

// Tells its owner when the scene moves the focus on. The scene does so whether or not the window is
// active (headless runs), where the widget itself would never hear of it.
class InputProxy : public QGraphicsProxyWidget
{
public:
    std::function<void()> onFocusIn;
    std::function<void()> onFocusOut;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QGraphicsProxyWidget::focusInEvent(event);
        // A tap focuses only the proxy. Keys still find the widget, but the proxy hands input
        // method events only to a focused widget: without this, preedit and commits would be lost.
        if (QWidget *w = widget(); w && !w->focusWidget())
            w->setFocus(event->reason());
        if (onFocusIn)
            onFocusIn();
    }
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        // Some input methods send a bare preedit, which would read as text already typed.
        const auto attributes = event->attributes();
        const bool formatted = std::any_of(attributes.begin(), attributes.end(), [](const auto &a) {
            return a.type == QInputMethodEvent::TextFormat;
        });
        if (event->preeditString().isEmpty() || formatted) {
            QGraphicsProxyWidget::inputMethodEvent(event);
            return;
        }
        QTextCharFormat underline;
        underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        auto underlined = attributes;
        underlined.append({QInputMethodEvent::TextFormat, 0, int(event->preeditString().size()), underline});
        QInputMethodEvent copy(event->preeditString(), underlined);
        copy.setCommitString(event->commitString(), event->replacementStart(), event->replacementLength());
        QGraphicsProxyWidget::inputMethodEvent(&copy);
        event->setAccepted(copy.isAccepted());
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QGraphicsProxyWidget::focusOutEvent(event);
        // Switching to another window is no end of editing.
        if (onFocusOut && event->reason() != Qt::ActiveWindowFocusReason &&
            event->reason() != Qt::PopupFocusReason)
            onFocusOut();
    }
};

// Alpha comes first, as #AARRGGBB, so a translucent colour stays so in the style sheet; opaque red
// gives #ffff0000.
QString css(Color c)
{
    return c.toQColor().name(QColor::HexArgb);
}

} // namespace

TextInput::TextInput(bool multiLine) : m_multiLine(multiLine)
{
    auto *proxy = new InputProxy;
    proxy->onFocusIn = [this] { m_editing = true; };
    proxy->onFocusOut = [this] { endEdit(); };
    m_proxy = proxy;
    SetColor(UiTheme::text());
    QWidget *w = nullptr;
    if (multiLine) {
        m_plain = new QPlainTextEdit;
        m_plain->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The lambda has no context object, so Qt would not cut this connection when the input
        // dies; the destructor does.
        QObject::connect(m_plain, &QPlainTextEdit::textChanged, [this] { changed(); });
        w = m_plain;
    } else {
        m_line = new QLineEdit;
        m_line->setFrame(false);
        QObject::connect(m_line, &QLineEdit::textChanged, [this] { changed(); });
        QObject::connect(m_line, &QLineEdit::editingFinished, [this] { endEdit(); });
        // Leaves the corners outside the rounded border clear (a scroll area would lose its border).
        m_line->setAttribute(Qt::WA_TranslucentBackground);
        w = m_line;
    }
    // Must come before restyle(), which finds the widget through the proxy. The proxy owns the
    // widget from here on.
    m_proxy->setWidget(w);
    m_proxy->setTransform(YUpFlip());
    adopt(m_proxy);
    restyle();
    Refresh();
}

TextInput::~TextInput()
{
    // The widget may lose focus while it is deleted; nothing may call back into this object then.
    if (m_line)
        QObject::disconnect(m_line, nullptr, nullptr, nullptr);
    if (m_plain)
        QObject::disconnect(m_plain, nullptr, nullptr, nullptr);
    auto *proxy = static_cast<InputProxy *>(m_proxy);
    proxy->onFocusIn = nullptr;
    proxy->onFocusOut = nullptr;
    m_endEdit.clear();
    m_valueChanged.clear();
}

QWidget *TextInput::widget() const
{
    return m_proxy->widget();
}

void TextInput::apply(const QRectF &rect)
{
    // The widget lays out y-down from its top-left corner: the rect's top edge in y-up units.
    const QRectF r = rect.normalized();
    // QRectF calls the larger y bottom(): a rect from y 10 to y 60 puts the widget's top-left
    // corner at 60.
    m_proxy->setPos(r.left(), r.bottom());
    if (r.size() != m_rect.size())
        widget()->setFixedSize(std::max(1, int(std::lround(r.width()))),
                               std::max(1, int(std::lround(r.height()))));
    // Stored after the size comparison and before restyle(), which takes the corner radius from
    // the new height.
    m_rect = r;
    restyle();
}

void TextInput::restyle()
{
    QWidget *w = widget();
    const qreal h = std::max<qreal>(1, m_rect.height());
    // A single line gets round ends up to a radius of 36: height 60 gives 30, height 100 gives 36.
    // Multi-line stays at 28.
    const int radius = int(std::lround(std::min<qreal>(m_multiLine ? 28 : h / 2, 36)));
    const int pad = int(std::lround(std::clamp<qreal>(m_fontSize * 0.6, 8, 40)));
    const QString kind = m_multiLine ? QStringLiteral("QPlainTextEdit") : QStringLiteral("QLineEdit");
    // Each arg() fills the lowest markers still left, so the calls must follow the numbering:
    // first %1 to %4, then the radius as %5, the paddings as %6 and %7, and %8 to %11 last.
    const QString sheet =
        QStringLiteral("%1 { background: %2; color: %3; border: 3px solid %4; border-radius: %5px;"
                       " padding: %6px %7px; selection-background-color: %8; }"
                       " %1:focus { border-color: %9; }"
                       " %1:disabled { color: %10; background: %11; }")
            .arg(kind, css(UiTheme::surface()), css(effectiveColor()), css(UiTheme::border()))
            .arg(radius)
            .arg(m_multiLine ? pad / 2 : 0)
            .arg(pad)
            .arg(css(UiTheme::accentSoft()), css(UiTheme::accent()), css(UiTheme::textSoft()),
                 css(UiTheme::page()));
    // Setting a style sheet makes Qt style the widget anew, so an unchanged one is not set again.
    if (w->styleSheet() != sheet)
        w->setStyleSheet(sheet);
    const QFont font = UiFont::Font(m_fontSize);
    if (w->font() != font)
        w->setFont(font);
}

QString TextInput::text() const
{
    return m_line ? m_line->text() : m_plain->toPlainText();
}

void TextInput::SetText(const QString &text)
{
    // An equal text leaves the cursor alone and calls no handler.
    if (text == this->text())
        return;
    if (m_line)
        m_line->setText(text);
    else
        m_plain->setPlainText(text);
}

void TextInput::SetTextWithoutNotify(const QString &text)
{
    // Qt emits textChanged before the setter returns, so changed() runs while the flag is still
    // up.
    m_silent = true;
    SetText(text);
    m_silent = false;
}

void TextInput::SetPlaceholder(const QString &placeholder)
{
    if (m_line)
        m_line->setPlaceholderText(placeholder);
    else
        m_plain->setPlaceholderText(placeholder);
}

void TextInput::SetContentType(ContentType type)
{
    if (!m_line)
        return;
    m_line->setEchoMode(type == ContentType::Password ? QLineEdit::Password : QLineEdit::Normal);
    // QLineEdit does not delete a replaced validator; it would stay as a child of the line edit.
    // Deleting null is harmless.
    delete m_line->validator();
    switch (type) {
    case ContentType::IntegerNumber:
        // An empty text and a lone "-" match too, so handlers must expect text that is not yet a
        // number.
        m_line->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), m_line));
        m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    case ContentType::DecimalNumber:
        // Always a dot, whatever the system's locale, so stored numbers read back everywhere.
        m_line->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*\\.?\\d*")), m_line));
        m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    case ContentType::Email:
        m_line->setValidator(nullptr);
        m_line->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
        break;
    case ContentType::Password:
        m_line->setValidator(nullptr);
        m_line->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        break;
    case ContentType::Standard:
        m_line->setValidator(nullptr);
        m_line->setInputMethodHints(Qt::ImhNone);
        break;
    }
}

// A line edit enforces the limit itself, with 32767 as Qt's own default. A plain text edit has no
// such setting, so it is cut here and later in changed().
void TextInput::SetCharacterLimit(int limit)
{
    m_limit = std::max(0, limit);
    if (m_line)
        m_line->setMaxLength(m_limit > 0 ? m_limit : 32767);
    else if (m_limit > 0 && m_plain->toPlainText().size() > m_limit)
        m_plain->setPlainText(m_plain->toPlainText().left(m_limit));
}

void TextInput::SetFontSize(qreal size)
{
    m_fontSize = size;
    restyle();
}

void TextInput::SetInteractable(bool interactable)
{
    m_interactable = interactable;
    widget()->setEnabled(interactable);
}

void TextInput::AddEndEditListener(std::function<void(const QString &)> handler)
{
    // Calling an empty std::function throws, so none is stored.
    if (handler)
        m_endEdit.push_back(std::move(handler));
}

void TextInput::AddValueChangedListener(std::function<void(const QString &)> handler)
{
    if (handler)
        m_valueChanged.push_back(std::move(handler));
}

void TextInput::RemoveAllListeners()
{
    m_endEdit.clear();
    m_valueChanged.clear();
}

void TextInput::Focus()
{
    if (QGraphicsScene *scene = m_proxy->scene())
        scene->setFocusItem(m_proxy, Qt::OtherFocusReason);
    widget()->setFocus(Qt::OtherFocusReason);
}

bool TextInput::isFocused() const
{
    return m_proxy->scene() && m_proxy->scene()->focusItem() == m_proxy;
}

void TextInput::changed()
{
    if (m_plain && m_limit > 0 && m_plain->toPlainText().size() > m_limit) {
        // Cut what was typed past the limit; this comes back here once more with the short text.
        QTextCursor cursor = m_plain->textCursor();
        m_plain->setPlainText(m_plain->toPlainText().left(m_limit));
        cursor.setPosition(m_limit);
        m_plain->setTextCursor(cursor);
        return;
    }
    const QString now = text();
    // A multi-line input also reports changes of the preedit, which leave the text as it was.
    if (now == m_notified)
        return;
    m_notified = now;
    if (m_silent)
        return;
    if (isFocused())
        m_editing = true;
    const auto handlers = m_valueChanged;
    for (const auto &h : handlers)
        h(now);
}

void TextInput::endEdit()
{
    // Return and the loss of focus that may follow end one edit, reported once.
    if (!m_editing)
        return;
    // Cleared before the handlers run, so one that moves the focus does not report the same edit
    // again.
    m_editing = false;
    const QString now = text();
    const auto handlers = m_endEdit;
    for (const auto &h : handlers)
        h(now);
}

std::optional<QString> TextInput::dumpText() const
{
    if (m_line && m_line->echoMode() != QLineEdit::Normal)
        return m_line->displayText();
    return text();
}

} // namespace relmap
