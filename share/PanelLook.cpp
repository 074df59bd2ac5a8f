/*
 * Builds the shared pieces of the panels out of engine objects. Place makes a positioned object,
 * and Label, Choice and Card start from one and add text, a button or a backdrop to it. No state
 * is kept here: what is created hangs under the parent passed in.
 */
#include "share/PanelLook.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"

namespace relmap {

namespace {
// Translucent black, which dims the diagram behind a card without hiding it.
const Color kGuard{0, 0, 0, 0.45f};
} // namespace

GameObject *PanelLook::Place(const QString &name, GameObject *parent, QSizeF size, QPointF anchor, QPointF position)
{
    GameObject *o = GameObject::Create(name, parent);
    o->SetRect(size, {0.5, 0.5});
    o->SetAnchor(anchor);
    o->SetLocalPosition(position);
    return o;
}

// Adds the text to an object that is already placed. Callers may change wrapping and alignment on
// the returned text, as Choice does.
Text *PanelLook::Label(GameObject *o, const QString &caption, qreal size, Color color, bool bold)
{
    auto *t = o->AddComponent<Text>(caption, size);
    t->SetColor(color);
    t->SetBold(bold);
    t->SetWrap(true);
    t->SetAlignment(Qt::AlignCenter);
    t->SetRaycastTarget(false);
    return t;
}

// The position is relative to the middle of the card's bottom edge, so a positive y lies inside
// the card.
GameObject *PanelLook::Choice(const QString &name, GameObject *card, const QString &caption, QPointF position,
                              std::function<void()> onClick, bool primary)
{
    GameObject *o = Place(name, card, kChoice, {0.5, 0.0}, position);
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle,
                                               primary ? UiTheme::accent() : Color(0.925f, 0.937f, 0.961f));
    shape->SetRoundness(28);
    auto *b = o->AddComponent<Button>();
    b->SetTargetGraphic(shape);
    b->AddListener(std::move(onClick));
    // The text box is 40 narrower than the button, which leaves 20 free on either side.
    Text *text =
        Label(Place(QStringLiteral("Text"), o, {kChoice.width() - 40, kChoice.height()}, {0.5, 0.5}, {0, 0}),
              caption, 38, primary ? Color::white() : UiTheme::text(), true);
    // Long captions (Japanese ones) shrink to the button rather than run over its edges.
    text->SetWrap(false);
    // Shrinking needs a single line, hence the wrapping switched off just before; the size moves
    // between 24 and 38.
    text->SetAutoSize(true, 24, 38);
    return o;
}

// The guard takes the layer's size as it is during this call.
GameObject *PanelLook::Card(GameObject *layer, QSizeF size)
{
    // Catches every touch, so the diagram under the panel stays as it was drawn.
    GameObject *guard = Place(QStringLiteral("Guard"), layer, layer->size(), {0.5, 0.5}, {0, 0});
    guard->AddComponent<Image>(TexturePtr(), kGuard);

    GameObject *card = Place(QStringLiteral("Card"), layer, size, {0.5, 0.5}, {0, 0});
    auto *shape = card->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::surface());
    shape->SetRoundness(40);
    shape->SetShadow({0, 0, 0, 0.22f}, {0, -10}, 30);
    shape->SetRaycastTarget(true);
    return card;
}

} // namespace relmap
