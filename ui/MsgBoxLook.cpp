/*
 * Builds the message box's objects under a given layer and supplies the factories that MsgBox
 * calls later for each text line, picture and button. Build tags the layer, creates the guard and
 * the card with its content and button groups, wires them into the box and ends by switching the
 * layer off. ColorsOf maps a button kind to its colours and is consulted whenever a button is
 * made.
 */
#include "ui/MsgBoxLook.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "ui/MessageHelper.h"
#include "ui/MsgBox.h"
#include "ui/MsgBoxLayout.h"

#include <algorithm>

namespace relmap {

namespace {

constexpr qreal kMessageFontSize = 46;
constexpr qreal kButtonFontSize = 44;
constexpr qreal kCardRadius = 44;

GameObject *makeMessage(GameObject *parent, const QString &text, Color color, qreal width)
{
    GameObject *o = GameObject::Create(QStringLiteral("Message"), parent);
    o->SetRect({width, 100});
    auto *t = o->AddComponent<Text>(text, kMessageFontSize);
    t->SetColor(color);
    t->SetWrap(true);
    t->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    t->SetLineSpacing(1.15);
    // Measured only now, with width, wrapping and line spacing set, as these decide how tall the
    // text becomes. The floor is 46 * 1.4 = 64.4, so an empty or very short text still takes up a
    // line's height.
    o->SetSize({width, std::max<qreal>(kMessageFontSize * 1.4, std::ceil(t->preferredHeight()))});
    return o;
}

GameObject *makeImage(GameObject *parent, const TexturePtr &texture)
{
    GameObject *o = GameObject::Create(QStringLiteral("Image"), parent);
    // The whole picture at its own pixel size, one layer unit a pixel.
    o->SetRect(texture ? QSizeF(texture->width(), texture->height()) : QSizeF(0, 0));
    auto *image = o->AddComponent<Image>(texture);
    image->SetRaycastTarget(false);
    return o;
}

GameObject *makeButton(GameObject *parent, MsgBoxButton kind, const QString &caption,
                       std::function<void()> onPress)
{
    const MsgBoxLook::ButtonColors colors = MsgBoxLook::ColorsOf(kind);
    GameObject *o = GameObject::Create(QStringLiteral("Button"), parent);
    o->SetRect({360, 132});
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle, colors.fill);
    shape->SetRoundness(32);
    auto *button = o->AddComponent<Button>();
    button->SetTargetGraphic(shape);
    button->AddListener(std::move(onPress));

    GameObject *label = GameObject::Create(QStringLiteral("Text"), o);
    label->SetRect({360, 132});
    auto *text = label->AddComponent<Text>(caption, kButtonFontSize);
    text->SetColor(colors.text);
    text->SetBold(true);
    text->SetWrap(false);
    text->SetAlignment(Qt::AlignCenter);
    // With wrapping off, a long caption is fitted by shrinking its font, from 44 down to 24 at the
    // least.
    text->SetAutoSize(true, 24, kButtonFontSize);
    return o;
}

} // namespace

MsgBoxLook::ButtonColors MsgBoxLook::ColorsOf(MsgBoxButton kind)
{
    switch (kind) {
    case MsgBoxButton::Positive:
    case MsgBoxButton::Info:
        return {UiTheme::accent(), Color::white()};
    case MsgBoxButton::Negative:
        return {{0.925f, 0.937f, 0.961f}, UiTheme::text()};
    case MsgBoxButton::Warning:
        return {{0.881f, 0.159f, 0.183f}, Color::white()};
    case MsgBoxButton::Purchase:
        return {{0.152f, 0.519f, 0.342f}, Color::white()};
    }
    // Reached only by a value outside the enum, such as one made by a cast; it gets the accent
    // look.
    return {UiTheme::accent(), Color::white()};
}

MsgBox *MsgBoxLook::Build(GameObject *msgCanvas)
{
    // The tag must be set before the layer is switched off at the end, because the switch finds
    // the layer by it.
    msgCanvas->SetTag(QStringLiteral("MsgCanvas"));
    const QSizeF layer = msgCanvas->size();

    GameObject *root = GameObject::Create(QStringLiteral("MsgBox"), msgCanvas);
    root->SetRect(layer);
    auto *box = root->AddComponent<MsgBox>();
    auto *layout = root->AddComponent<MsgBoxLayout>();

    box->Guard = GameObject::Create(QStringLiteral("Guard"), root);
    box->Guard->SetRect(layer);
    box->Guard->AddComponent<Image>(TexturePtr(), kGuardColor);

    box->Box = GameObject::Create(QStringLiteral("Box"), root);
    box->Box->SetRect({layout->metrics.cardWidth, 400});
    auto *card = box->Box->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::surface());
    card->SetRoundness(kCardRadius);
    card->SetShadow({0.0f, 0.0f, 0.0f, 0.22f}, {0, -10}, 30);

    box->ContentGroup = GameObject::Create(QStringLiteral("Content"), box->Box);
    box->ButtonGroup = GameObject::Create(QStringLiteral("Buttons"), box->Box);

    // With the default metrics this is 920 - 2 * 56 = 808. The factory keeps the number itself, so
    // changing the metrics later does not alter the width of new text lines.
    const qreal width = MsgBoxLayout::ContentWidth(layout->metrics);
    box->MessagePrototype = [width](GameObject *parent, const QString &text, Color color) {
        return makeMessage(parent, text, color, width);
    };
    box->ImagePrototype = makeImage;
    // i is captured by value, so each factory keeps its own kind; the cast back to the enum works
    // because its values are the template indices 0 to 4.
    for (int i = 0; i < kMsgBoxButtonKinds; ++i)
        box->ButtonPrototypes[i] = [i](GameObject *parent, const QString &caption,
                                       std::function<void()> onPress) {
            return makeButton(parent, MsgBoxButton(i), caption, std::move(onPress));
        };

    // This also gives the layer a CanvasGroup if it has none yet.
    MessageHelper::SetMsgCanvasOn(false);
    return box;
}

} // namespace relmap
