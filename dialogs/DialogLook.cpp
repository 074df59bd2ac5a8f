/*
 * Builds the shared parts of the dialogs as plain object trees and hands back the object or
 * component the caller goes on with. A dialog starts with Layer, which makes a parentless root
 * with its guard, then hangs a Card on that root and fills the card with labels and buttons. Card,
 * Label, TextButton and BusyPill get their object from Place, so sizes and centre-based positions
 * mean the same in them. Nothing is kept here between calls: the finished tree holds all the
 * state.
 */
#include "dialogs/DialogLook.h"

#include "dialogs/DialogOcclusion.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"

namespace relmap::DialogLook {

namespace {
constexpr Color kGuard{0.06f, 0.08f, 0.14f, 0.45f};
}

QString Localized(const char *key)
{
    return Localization::Text(QString::fromLatin1(key));
}

QStringList Localized(std::initializer_list<const char *> keys)
{
    QStringList out;
    for (const char *k : keys)
        out << Localized(k);
    return out;
}

GameObject *Layer(const QString &tag, int sortingOrder)
{
    GameObject *root = GameObject::Create(tag);
    root->SetTag(tag);
    root->AddComponent<Canvas>(sortingOrder);
    // Made before anything else goes on the root, so it is the first child and the cards added
    // later lie over it. It takes the size the root has at this moment.
    GameObject *guard = GameObject::Create(QStringLiteral("Guard"), root);
    guard->SetRect(root->size());
    // A raycast target: touches on the dialog never reach the canvas or the nodes below.
    guard->AddComponent<Image>(TexturePtr(), kGuard);
    return root;
}

GameObject *Card(const QString &name, GameObject *layer, QSizeF size, QPointF position)
{
    GameObject *card = Place(name, layer, size, position);
    auto *shape = card->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::surface());
    shape->SetRoundness(kCardRadius);
    shape->SetShadow({0, 0, 0, 0.22f}, {0, -10}, 30);
    // Lists scroll over the card: a blit of its drawing costs far less than its shadow and curves.
    shape->SetCachedWhole(true);
    // Sits on the layer but measures the card. It stops drawing nodes that lie wholly inside the
    // card's rect, inset by the radius, so the radius must match the shape's roundness and the
    // card's colour must stay opaque, or the gaps would show.
    layer->AddComponent<DialogOcclusion>(card, kCardRadius);
    return card;
}

GameObject *Place(const QString &name, GameObject *parent, QSizeF size, QPointF position)
{
    GameObject *o = GameObject::Create(name, parent);
    o->SetRect(size);
    o->SetLocalPosition(position);
    return o;
}

Text *Label(const QString &name, GameObject *parent, const QString &text, QSizeF size, QPointF position,
            qreal fontSize, Color color, bool bold, Qt::Alignment alignment)
{
    auto *t = Place(name, parent, size, position)->AddComponent<Text>(text, fontSize);
    t->SetColor(color);
    t->SetBold(bold);
    t->SetAlignment(alignment);
    return t;
}

Button *TextButton(const QString &name, GameObject *parent, const QString &caption, QSizeF size,
                   QPointF position, ButtonKind kind, std::function<void()> onClick)
{
    GameObject *o = Place(name, parent, size, position);
    const bool accent = kind == ButtonKind::Accent;
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle,
                                               accent ? UiTheme::accent() : UiTheme::accentSoft());
    // Half the height makes a full pill, and 32 caps it: a button 120 high gets 32, one 50 high
    // gets 25.
    shape->SetRoundness(std::min(size.height() / 2, 32.0));
    auto *button = o->AddComponent<Button>();
    button->SetTargetGraphic(shape);
    button->AddListener(std::move(onClick));
    Text *text = Label(QStringLiteral("Text"), o, caption, size, {0, 0}, 40,
                       accent ? Color::white() : UiTheme::accent(), true);
    text->SetFitWidth(true, 22);
    return button;
}

GameObject *BusyPill(GameObject *parent, QPointF position)
{
    GameObject *o = Place(QStringLiteral("Loading"), parent, {300, 90}, position);
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle, Color(0.12f, 0.14f, 0.2f, 0.85f));
    shape->SetRoundness(45);
    shape->SetRaycastTarget(false);
    Label(QStringLiteral("Text"), o, Localization::Text(QStringLiteral("Loading")), {280, 90}, {0, 0}, 36,
          Color::white(), true);
    return o;
}

void CollectTagged(GameObject *o, const QString &tag, std::vector<GameObject *> &out)
{
    // Appends without clearing, so out may already hold finds from another tree. A match does not
    // end the descent, and inactive objects are taken too. o must not be null.
    if (o->CompareTag(tag))
        out.push_back(o);
    for (GameObject *child : o->children())
        CollectTagged(child, tag, out);
}

} // namespace relmap::DialogLook
