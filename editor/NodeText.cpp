/*
 * Paints a node's label through a cached graphics item, either across on one line or along a
 * turned frame with each character upright. The item draws y-down inside a y-up scene, so it keeps
 * the rect in both forms: the original to notice resizing in LateUpdate, the converted one for
 * drawing. Setters ask for a repaint only when a value really changes, which spares the cached
 * picture.
 */
#include "editor/NodeText.h"

#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/YUpFlip.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QPainter>

namespace relmap {

class NodeTextItem : public QGraphicsItem
{
public:
    NodeTextItem(NodeText &text, QGraphicsItem *parent) : QGraphicsItem(parent), m_text(text)
    {
        setTransform(YUpFlip());
        setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        rebuild();
    }

    QRectF boundingRect() const override { return m_box; }

    void rebuild()
    {
        // Has to precede the change of m_box, which boundingRect reports to Qt.
        prepareGeometryChange();
        m_yUpRect = m_text.gameObject()->rect();
        m_box = YDownRect(m_yUpRect);
        update();
    }
    QRectF yUpRect() const { return m_yUpRect; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QString &text = m_text.text();
        // Past this check the box has a positive width and height, which the size calculations
        // below rely on.
        if (text.trimmed().isEmpty() || m_box.isEmpty() || m_text.color().a <= 0)
            return;
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->setPen(m_text.color().toQColor());
        QFont font(QStringLiteral("Noto Sans CJK JP"));
        font.setBold(m_text.bold());
        if (m_text.vertical()) {
            paintVertical(painter, font, text);
            return;
        }
        qreal size = m_text.pixelSize();
        font.setPixelSize(int(size));
        // Shrink long names to the width, down to a third of the size, then elide.
        const qreal width = QFontMetricsF(font).horizontalAdvance(text);
        if (width > m_box.width() && width > 0) {
            // Size 36 with text 400 wide in a box of 200 becomes 18. Text 900 wide would need 8,
            // so it stops at 12 and is cut with an ellipsis.
            size = std::max(size * m_box.width() / width, m_text.pixelSize() / 3.0);
            // Qt rejects a pixel size of 0, which truncation could otherwise give.
            font.setPixelSize(std::max(1, int(size)));
        }
        painter->setFont(font);
        const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, m_box.width());
        painter->drawText(m_box, Qt::AlignCenter, shown);
    }

private:
    // The label lies along the turned frame; each character is turned back upright.
    void paintVertical(QPainter *painter, QFont font, const QString &text)
    {
        const int count = int(text.size());
        // Each character gets a square cell. Four characters in a 224 by 70 box get min(70, 56) =
        // 56 and a font of 50 pixels; two get 70.
        const qreal advance = std::min<qreal>(m_box.height(), m_box.width() / std::max(1, count));
        font.setPixelSize(std::max(1, int(advance * 0.9)));
        painter->setFont(font);
        // Centres the whole run, so a short text leaves equal space at both ends.
        const qreal start = m_box.center().x() - advance * count / 2;
        for (int i = 0; i < count; ++i) {
            const QPointF centre(start + advance * (i + 0.5), m_box.center().y());
            // Saving for each character keeps the shifts and turns from adding up.
            painter->save();
            painter->translate(centre);
            painter->rotate(-90);
            painter->drawText(QRectF(-advance / 2, -advance / 2, advance, advance), Qt::AlignCenter, text.mid(i, 1));
            painter->restore();
        }
    }

    NodeText &m_text;
    QRectF m_yUpRect;
    QRectF m_box;
};

NodeText::NodeText(int pixelSize, bool bold) : m_pixelSize(pixelSize), m_bold(bold)
{
    m_item = new NodeTextItem(*this, gameObject()->nodeItem());
}

NodeText::~NodeText() { delete m_item; }

void NodeText::SetText(const QString &text)
{
    if (text != m_text) {
        m_text = text;
        m_item->update();
    }
}

void NodeText::SetColor(Color color)
{
    if (!(color == m_color)) {
        m_color = color;
        m_item->update();
    }
}

void NodeText::SetVertical(bool vertical)
{
    if (vertical != m_vertical) {
        m_vertical = vertical;
        m_item->update();
    }
}

void NodeText::LateUpdate()
{
    if (m_item->yUpRect() != gameObject()->rect())
        m_item->rebuild();
}

} // namespace relmap
