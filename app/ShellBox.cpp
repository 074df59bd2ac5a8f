/*
 * Draws a box and its label through a graphics item that hangs under the game object's node. The
 * item keeps no copy of the look: it reads the ShellBox on each paint, so a change of text needs
 * only a repaint. Clicks go to the callback given at construction.
 */
#include "app/ShellBox.h"

#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/YUpFlip.h"

#include <QFont>
#include <QGraphicsItem>
#include <QPainter>

namespace relmap {

class ShellBoxItem : public QGraphicsItem
{
public:
    ShellBoxItem(const ShellBox &box, QGraphicsItem *parent) : QGraphicsItem(parent), m_box(box)
    {
        // Painting works in Qt's y-down coordinates, and boundingRect converts the engine's
        // rectangle to match.
        setTransform(YUpFlip());
    }

    QRectF boundingRect() const override { return YDownRect(m_box.gameObject()->rect()); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const ShellBox::Look &look = m_box.look();
        const QRectF r = boundingRect();
        painter->setRenderHint(QPainter::Antialiasing);
        // The default fill is transparent and draws nothing, which leaves a bare label.
        if (look.fill.alpha() > 0) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(look.fill);
            painter->drawRoundedRect(r, look.radius, look.radius);
        }
        if (!look.text.isEmpty()) {
            QFont font(QStringLiteral("Noto Sans CJK JP"));
            font.setPixelSize(look.pixelSize);
            font.setBold(look.bold);
            painter->setFont(font);
            painter->setPen(look.textColor);
            painter->drawText(r, Qt::AlignCenter | Qt::TextWordWrap, look.text);
        }
    }

    void changed()
    {
        prepareGeometryChange();
        update();
    }

private:
    const ShellBox &m_box;
};

ShellBox::ShellBox(Look look, std::function<void()> onClick) : m_look(std::move(look)), m_onClick(std::move(onClick))
{
    // Needs gameObject() already in the constructor, so the component must be made through its
    // object.
    m_item = new ShellBoxItem(*this, gameObject()->nodeItem());
}

// The item refers back to this box and must not outlive it.
ShellBox::~ShellBox() { delete m_item; }

void ShellBox::SetText(const QString &text)
{
    m_look.text = text;
    m_item->changed();
}

std::optional<QString> ShellBox::dumpText() const
{
    if (m_look.text.isEmpty())
        return std::nullopt;
    return m_look.text;
}

void ShellBox::OnPointerClick(const PointerEventData &)
{
    if (m_onClick)
        m_onClick();
}

} // namespace relmap
