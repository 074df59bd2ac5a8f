/*
 * Draws a menu button through a graphics item and runs a stored callback when it is tapped. The
 * item refers back to its button and reads the label, colours and enabled state at each paint, so
 * a state change needs only a repaint request. The button creates the item and deletes it.
 */
#include "editor/MenuButton.h"

#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/YUpFlip.h"

#include <QFont>
#include <QGraphicsItem>
#include <QPainter>

namespace relmap {

class MenuButtonItem : public QGraphicsItem
{
public:
    MenuButtonItem(MenuButton &button, QGraphicsItem *parent) : QGraphicsItem(parent), m_button(button)
    {
        setTransform(YUpFlip());
    }
    QRectF boundingRect() const override { return YDownRect(m_button.gameObject()->rect()); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF r = boundingRect();
        painter->setRenderHint(QPainter::Antialiasing);
        // Multiplying keeps a fade already set on the painter: a disabled button under 0.5 opacity
        // is drawn at 0.175.
        painter->setOpacity(painter->opacity() * (m_button.interactable() ? 1.0 : 0.35));
        // A fully transparent fill leaves just the label.
        if (m_button.fill().alpha() > 0) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_button.fill());
            painter->drawRoundedRect(r, 24, 24);
        }
        QFont font(QStringLiteral("Noto Sans CJK JP"));
        font.setPixelSize(m_button.pixelSize());
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(r, Qt::AlignCenter | Qt::TextWordWrap, m_button.label());
    }

private:
    MenuButton &m_button;
};

MenuButton::MenuButton(QString label, QColor fill, std::function<void()> onClick, int pixelSize)
    : m_label(std::move(label)), m_fill(fill), m_onClick(std::move(onClick)), m_pixelSize(pixelSize)
{
    m_item = new MenuButtonItem(*this, gameObject()->nodeItem());
}

MenuButton::~MenuButton() { delete m_item; }

void MenuButton::SetInteractable(bool interactable)
{
    m_interactable = interactable;
    m_item->update();
}

void MenuButton::OnPointerClick(const PointerEventData &)
{
    // An empty callback is allowed; calling an empty std::function would throw.
    if (m_interactable && m_onClick)
        m_onClick();
}

} // namespace relmap
