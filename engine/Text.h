#pragma once

#include "engine/Graphic.h"
#include "engine/TextItem.h"

namespace relmap {

// A text in the object's rect (CJK-capable font, alignment, wrapping, auto-size, colour, bold).
// Texts let the pointer through by default, so a label never hides the button it sits on.
class Text : public Graphic
{
public:
    explicit Text(const QString &text = {}, qreal fontSize = 40);

    const QString &text() const { return m_item->text(); }
    void SetText(const QString &text);

    qreal fontSize() const { return m_style.fontSize; }
    void SetFontSize(qreal size);
    bool bold() const { return m_style.bold; }
    void SetBold(bool bold);
    Qt::Alignment alignment() const { return m_style.alignment; }
    void SetAlignment(Qt::Alignment alignment);
    void SetWrap(bool wrap);
    void SetAutoSize(bool on, qreal minSize = 10, qreal maxSize = 72);
    void SetLineSpacing(qreal spacing);
    // One line kept inside the rect's width: shrunk down to minSize, then cut with an ellipsis.
    // Auto-size, where on, decides instead.
    bool fitWidth() const { return m_style.fitWidth; }
    void SetFitWidth(bool on, qreal minSize = 10);
    // Texts that move far more often than they change keep their glyphs as one pixmap of the size
    // shown, however large; otherwise only small texts are kept so.
    void SetCachedWhole(bool on);
    // One character a line, top to bottom.
    bool vertical() const { return m_style.vertical; }
    void SetVertical(bool vertical);

    // The size the text needs at the current width (preferredHeight) or unwrapped (preferredWidth).
    qreal preferredWidth() const;
    qreal preferredHeight() const;
    qreal usedFontSize() const { return m_item->usedFontSize(); }

    std::optional<QString> dumpText() const override { return text(); }

protected:
    void apply(const QRectF &rect) override;

private:
    TextItem *m_item;
    TextStyle m_style;
};

} // namespace relmap
