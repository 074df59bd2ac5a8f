/*
 * Sizes the message panel and places its content and buttons to fit the screen. Arrange is pure
 * arithmetic: from item sizes, button count, layer size and metrics it works out the card, scales
 * and centre positions. LateUpdate measures the visible box's parts, calls Arrange and applies the
 * result, relying on positions coming back in the order of ContentList and ButtonList.
 */
#include "ui/MsgBoxLayout.h"

#include "engine/GameObject.h"
#include "ui/MsgBox.h"

#include <algorithm>

namespace relmap {

MsgBoxLayout::Placement MsgBoxLayout::Arrange(const std::vector<Item> &content, int buttonCount, QSizeF layer,
                                              const Metrics &m)
{
    Placement p;
    // With a card width of 600, a layer 400 wide and margins of 20, the card becomes 360; padding
    // of 20 leaves 320 inside.
    const qreal width = std::min(m.cardWidth, layer.width() - 2 * m.screenMargin);
    const qreal inner = width - 2 * m.padding;
    const qreal buttonsBlock = buttonCount > 0 ? m.buttonsGap + m.buttonHeight : 0.0;

    // Pictures wider than the card are fitted to it; then, if the card is still taller than the
    // screen, the pictures share what height the texts and buttons leave.
    qreal fixed = 2 * m.padding + buttonsBlock + m.contentGap * std::max<qreal>(0, qreal(content.size()) - 1);
    qreal pictures = 0;
    for (const Item &item : content) {
        qreal scale = 1.0;
        // An inner width of 320 gives a picture 640 wide a scale of 0.5. Texts keep 1.0 and count
        // as fixed height.
        if (item.picture && item.size.width() > inner)
            scale = inner / item.size.width();
        p.contentScale.push_back(scale);
        (item.picture ? pictures : fixed) += item.size.height() * scale;
    }
    const qreal room = layer.height() - 2 * m.screenMargin;
    if (pictures > 0 && fixed + pictures > room) {
        // With room 500, fixed 300 and pictures 400, each picture is halved again. The floor of
        // 0.1 keeps the scale positive when the fixed parts alone exceed the room; the card is
        // then taller than the room.
        const qreal shrink = std::max(0.1, (room - fixed) / pictures);
        for (size_t i = 0; i < content.size(); ++i)
            if (content[i].picture)
                p.contentScale[i] *= shrink;
    }
    std::vector<QSizeF> shown;
    for (size_t i = 0; i < content.size(); ++i)
        shown.push_back(content[i].size * p.contentScale[i]);

    qreal height = 2 * m.padding + buttonsBlock;
    for (size_t i = 0; i < shown.size(); ++i)
        height += shown[i].height() + (i ? m.contentGap : 0.0);
    p.card = {width, height};

    // Positions are centres measured from the middle of the card, y upwards. In a card 300 high
    // with padding 20, top starts at 130, so a first item 40 high sits at 110 and top drops to 90.
    qreal top = height / 2 - m.padding;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i)
            top -= m.contentGap;
        p.content.push_back({0.0, top - shown[i].height() / 2});
        top -= shown[i].height();
    }
    if (buttonCount > 0) {
        // Two buttons in 320 with spacing 20 are 150 wide each, centred at -85 and 85.
        const qreal w = (inner - m.buttonSpacing * (buttonCount - 1)) / buttonCount;
        p.buttonSize = {w, m.buttonHeight};
        const qreal y = -height / 2 + m.padding + m.buttonHeight / 2;
        for (int i = 0; i < buttonCount; ++i)
            p.buttons.push_back({-inner / 2 + w / 2 + i * (w + m.buttonSpacing), y});
    }
    return p;
}

void MsgBoxLayout::LateUpdate()
{
    auto *box = GetComponent<MsgBox>();
    if (!box || !box->Box || !box->IsVisible)
        return;
    std::vector<Item> sizes;
    for (GameObject *o : box->ContentList)
        sizes.push_back({o->size(), box->IsPicture(o)});
    // The parent's size counts as the screen; without a parent the object's own size is used.
    const GameObject *layer = gameObject()->parent() ? gameObject()->parent() : gameObject();
    const Placement p = Arrange(sizes, int(box->ButtonList.size()), layer->size(), metrics);

    // Writes only values that differ, so a settled layout changes nothing.
    auto place = [](GameObject *o, QPointF at, qreal scale) {
        if (o->localPosition() != at)
            o->SetLocalPosition(at);
        if (o->localScale() != QPointF(scale, scale))
            o->SetLocalScale({scale, scale});
    };
    if (box->Box->size() != p.card)
        box->Box->SetSize(p.card);
    // Content is fitted by scale alone, never resized.
    for (size_t i = 0; i < box->ContentList.size(); ++i)
        place(box->ContentList[i], p.content[i], p.contentScale[i]);
    for (size_t i = 0; i < box->ButtonList.size(); ++i) {
        GameObject *b = box->ButtonList[i];
        if (b->size() != p.buttonSize) {
            b->SetSize(p.buttonSize);
            // The caption fills its button.
            for (GameObject *part : b->children())
                if (part->hasRect())
                    part->SetSize(p.buttonSize);
        }
        place(b, p.buttons[i], 1.0);
    }
}

} // namespace relmap
