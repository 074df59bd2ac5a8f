/*
 * Builds the message box as a hidden layer and leaves it ready for MsgBox to fill. The fixed part
 * is a guard over the whole screen, a card, and two groups on the card for content and buttons.
 * The variable part is made on demand by the functions stored in MsgBox, which capture nothing but
 * a button's kind and so stay valid after the build returns. Each new button lays out the whole
 * row again.
 */
#include "list/ListMessageLayout.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "list/ListLook.h"
#include "ui/MsgBox.h"

#include <array>

namespace relmap {

using namespace ListLook;

namespace {
constexpr QSizeF kBoxSize{920, 620};
constexpr qreal kButtonRowWidth = 820;
constexpr qreal kButtonHeight = 110;

// Destroyed objects can still be listed among the children; counting them would leave holes in the
// button row and gaps above a message.
std::vector<GameObject *> liveChildren(GameObject *parent)
{
    std::vector<GameObject *> out;
    for (GameObject *c : parent->children())
        if (!c->isDestroyed())
            out.push_back(c);
    return out;
}

// Buttons share the row evenly, left to right in the order they were added.
void layoutButtons(GameObject *group)
{
    const std::vector<GameObject *> buttons = liveChildren(group);
    const qreal gap = 24;
    const int n = int(buttons.size());
    if (n == 0)
        return;
    // Two buttons get (820 - 24) / 2 = 398 each, with their centres at -211 and 211; a single one
    // takes all 820 at 0.
    const qreal width = (kButtonRowWidth - gap * (n - 1)) / n;
    for (int i = 0; i < n; ++i) {
        buttons[size_t(i)]->SetSize({width, kButtonHeight});
        if (auto *box = buttons[size_t(i)]->GetComponent<UiBox>())
            box->RefreshGeometry();
        buttons[size_t(i)]->SetLocalPosition({-kButtonRowWidth / 2 + width / 2 + i * (width + gap), 0});
    }
}

QColor fillFor(MsgBoxButton kind)
{
    switch (kind) {
    case MsgBoxButton::Positive:
        return kAccent;
    case MsgBoxButton::Negative:
        return QColor(0x8a, 0x96, 0xa3);
    case MsgBoxButton::Warning:
        return kDanger;
    case MsgBoxButton::Info:
        return QColor(0xb8, 0xc4, 0xd0);
    case MsgBoxButton::Purchase:
        break;
    }
    return kDownload;
}
} // namespace

void BuildListMessageBox(GameObject *msgCanvas)
{
    msgCanvas->SetTag(QStringLiteral("MsgCanvas"));
    auto *layer = msgCanvas->AddComponent<CanvasGroup>();
    // Invisible is not enough: the guard covers the screen, so the layer must also let touches
    // through until a message is shown.
    layer->SetAlpha(0);
    layer->SetBlocksRaycasts(false);
    layer->SetInteractable(false);

    const QSizeF screen = msgCanvas->size();
    GameObject *root = GameObject::Create(QStringLiteral("MsgBox"), msgCanvas);
    root->SetRect(screen);
    root->SetAnchor(QPointF(0.5, 0.5));
    auto *box = root->AddComponent<MsgBox>();

    UiBox::Look dim;
    dim.fill = QColor(10, 20, 35, 140);
    // The guard takes every tap, so nothing behind the box reacts.
    box->Guard = Box(QStringLiteral("Guard"), root, screen, {0.5, 0.5}, {0.5, 0.5}, {0, 0}, dim, [] {});

    UiBox::Look card;
    card.fill = kCard;
    card.radius = 40;
    card.shadow = 14;
    // An empty lambda still counts as a click action, so the card takes taps on its own area as
    // the guard does around it.
    box->Box = Box(QStringLiteral("Box"), root, kBoxSize, {0.5, 0.5}, {0.5, 0.5}, {0, 0}, card, [] {});

    box->ContentGroup = GameObject::Create(QStringLiteral("Content"), box->Box);
    box->ContentGroup->SetRect({kButtonRowWidth, kBoxSize.height() - 200}, {0.5, 1});
    box->ContentGroup->SetAnchor(QPointF(0.5, 1));
    box->ContentGroup->SetLocalPosition({0, -50});

    box->ButtonGroup = GameObject::Create(QStringLiteral("Buttons"), box->Box);
    box->ButtonGroup->SetRect({kButtonRowWidth, kButtonHeight}, {0.5, 0});
    box->ButtonGroup->SetAnchor(QPointF(0.5, 0));
    box->ButtonGroup->SetLocalPosition({0, 50});

    box->MessagePrototype = [](GameObject *parent, const QString &text, Color color) {
        // Counted before the new message is added: the first lands at 0, the second 300 lower.
        const int above = int(liveChildren(parent).size());
        UiBox::Look look = Label(40, QColor::fromRgbF(color.r, color.g, color.b, color.a));
        look.wrap = true;
        look.text = text;
        return Box(QStringLiteral("Message"), parent, {parent->size().width(), 300}, {0.5, 1}, {0.5, 1},
                   {0, -above * 300.0}, look);
    };
    box->ImagePrototype = [](GameObject *parent, const TexturePtr &texture) {
        // An 800 by 400 picture becomes 400 by 200; no texture gives a 300 square.
        const QSizeF size =
            texture ? QSizeF(texture->width(), texture->height()).scaled(400, 300, Qt::KeepAspectRatio)
                    : QSizeF(300, 300);
        GameObject *picture = Box(QStringLiteral("Picture"), parent, size, {0.5, 0}, {0.5, 0}, {0, 0}, {});
        picture->GetComponent<UiBox>()->SetImage(texture);
        return picture;
    };
    // The index is both the slot in ButtonPrototypes and the MsgBoxButton value, and is captured
    // by value since the loop is long over when a button is made.
    for (int i = 0; i < kMsgBoxButtonKinds; ++i)
        box->ButtonPrototypes[size_t(i)] = [i](GameObject *parent, const QString &caption,
                                               std::function<void()> onPress) {
            UiBox::Look look = Label(36, Qt::white, true);
            look.fill = fillFor(MsgBoxButton(i));
            look.radius = 55;
            look.text = caption;
            GameObject *button = Box(QStringLiteral("Button"), parent, {kButtonRowWidth, kButtonHeight},
                                     {0.5, 0.5}, {0.5, 0.5}, {0, 0}, look, std::move(onPress));
            layoutButtons(parent);
            return button;
        };
}

} // namespace relmap
