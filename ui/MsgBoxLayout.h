#pragma once

#include "engine/Component.h"

#include <QPointF>
#include <QSizeF>

#include <vector>

namespace relmap {

class MsgBox;

// Lays the message box out as a card in the middle of its layer: content top-down, then one row of
// buttons, the card sized round them. Pictures keep their pixel size unless the card cannot hold them,
// then they are shrunk to fit. All in layer units, y up, the card centred on its object.
class MsgBoxLayout : public Component
{
public:
    struct Metrics
    {
        qreal cardWidth = 920;
        qreal padding = 56;
        qreal contentGap = 28;
        qreal buttonsGap = 48;
        qreal buttonHeight = 132; // a comfortable thumb target at the reference size
        qreal buttonSpacing = 24;
        qreal screenMargin = 40;
    };

    struct Placement
    {
        QSizeF card;
        std::vector<QPointF> content; // centres
        std::vector<qreal> contentScale;
        std::vector<QPointF> buttons; // centres
        QSizeF buttonSize;
    };

    struct Item
    {
        QSizeF size;
        bool picture = false; // pictures may shrink; text lines are made for the inner width
    };

    // content: each item's own size, top-down; layer: the room on screen.
    static Placement Arrange(const std::vector<Item> &content, int buttonCount, QSizeF layer,
                             const Metrics &metrics);

    static qreal ContentWidth(const Metrics &m) { return m.cardWidth - 2 * m.padding; }

    Metrics metrics;
    void LateUpdate() override;
};

} // namespace relmap
