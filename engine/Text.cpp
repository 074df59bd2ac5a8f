/*
 * Connects a text component to the TextItem that draws it. Style setters change m_style and call
 * Refresh(), and apply() is where the style and rect reach the item. The text itself and the
 * caching choice go straight to the item.
 */
#include "engine/Text.h"

#include "engine/GameObject.h"

namespace relmap {

Text::Text(const QString &text, qreal fontSize) : m_item(new TextItem)
{
    SetDefaultRaycastTarget(false);
    SetColor(Color::black());
    m_style.fontSize = fontSize;
    m_item->SetText(text);
    adopt(m_item);
    Refresh();
}

void Text::apply(const QRectF &rect)
{
    // The colour is filled in on a copy, because the effective colour is worked out at each apply
    // and m_style should hold only what the setters stored.
    TextStyle style = m_style;
    style.color = effectiveColor();
    m_item->SetRect(rect);
    m_item->SetStyle(style);
}

void Text::SetText(const QString &text)
{
    m_item->SetText(text);
}

void Text::SetFontSize(qreal size)
{
    m_style.fontSize = size;
    Refresh();
}

void Text::SetBold(bool bold)
{
    m_style.bold = bold;
    Refresh();
}

void Text::SetAlignment(Qt::Alignment alignment)
{
    m_style.alignment = alignment;
    Refresh();
}

void Text::SetWrap(bool wrap)
{
    m_style.wrap = wrap;
    Refresh();
}

void Text::SetAutoSize(bool on, qreal minSize, qreal maxSize)
{
    m_style.autoSize = on;
    m_style.minSize = minSize;
    m_style.maxSize = maxSize;
    Refresh();
}

void Text::SetLineSpacing(qreal spacing)
{
    m_style.lineSpacing = spacing;
    Refresh();
}

void Text::SetFitWidth(bool on, qreal minSize)
{
    m_style.fitWidth = on;
    m_style.fitMinSize = minSize;
    Refresh();
}

void Text::SetCachedWhole(bool on)
{
    m_item->SetCachedWhole(on);
}

void Text::SetVertical(bool vertical)
{
    m_style.vertical = vertical;
    Refresh();
}

qreal Text::preferredWidth() const
{
    return m_item->PreferredSize().width();
}

qreal Text::preferredHeight() const
{
    // Measured against the rect's present width, so the result can change when the rect is
    // resized.
    return m_item->PreferredSize(gameObject()->rect().width()).height();
}

} // namespace relmap
