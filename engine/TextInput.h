#pragma once

#include "engine/Graphic.h"
#include "engine/PointerHandler.h"

#include <functional>
#include <vector>

class QGraphicsProxyWidget;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace relmap {

// Text entry in the object's rect: a real Qt line edit (or, multi-line, a plain text edit) in the
// scene, so typing, selection, the clipboard and input methods work as everywhere. End-edit handlers
// run with the text when editing ends (Return on a single line, or the input losing focus); change
// handlers run on every change, also for SetText, but not for SetTextWithoutNotify. A drag that starts
// on the input selects its text and does not move what holds it (a scroll view).
class TextInput : public Graphic, public PointerHandler
{
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Email, Password };

    explicit TextInput(bool multiLine = false);
    ~TextInput() override;

    bool multiLine() const { return m_multiLine; }
    QString text() const;
    void SetText(const QString &text);
    void SetTextWithoutNotify(const QString &text);
    void SetPlaceholder(const QString &placeholder);
    void SetContentType(ContentType type);
    // At most this many characters; 0 for no limit.
    void SetCharacterLimit(int limit);
    void SetFontSize(qreal size);
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);

    void AddEndEditListener(std::function<void(const QString &)> handler);
    void AddValueChangedListener(std::function<void(const QString &)> handler);
    void RemoveAllListeners();

    // Gives the input the keyboard focus, as a tap on it would.
    void Focus();
    bool isFocused() const;
    QWidget *widget() const;

    // As the screen shows it: a password's characters never reach a dump or a log.
    std::optional<QString> dumpText() const override;

    bool WantsPress() const override { return false; }
    bool WantsDrag() const override { return true; }

protected:
    void apply(const QRectF &rect) override;

private:
    void changed();
    void endEdit();
    void restyle();

    bool m_multiLine;
    QGraphicsProxyWidget *m_proxy;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    bool m_silent = false;
    bool m_editing = false;
    bool m_interactable = true;
    int m_limit = 0;
    qreal m_fontSize = 40;
    QRectF m_rect;
    QString m_notified; // the text the change handlers last heard of
    std::vector<std::function<void(const QString &)>> m_endEdit;
    std::vector<std::function<void(const QString &)>> m_valueChanged;
};

} // namespace relmap
